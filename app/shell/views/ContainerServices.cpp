/*
 * Connects screens and standalone areas to the application's container. provideStandards()
 * registers functions for areas that are not handed their services, while the other methods return
 * a bundle for a screen to be built with.
 */
#include "app/shell/views/ContainerServices.h"

#include "app/account/AuthService.h"
#include "app/account/OnboardingAccountModel.h"
#include "app/backend/APIClient.h"
#include "app/dictation/capture/AudioRecorderService.h"
#include "app/meetings/detection/GoogleMeetRecordingCoordinator.h"
#include "app/notices/NudgeCenter.h"
#include "app/notices/PillPromptController.h"
#include "app/shell/DIContainer.h"

namespace orv {

// This only registers functions: none of them runs here, and each looks up the container when it
// is called, so registering does not itself create a service.
void ContainerServices::provideStandards() {
  OnboardingAccountModel::setStandardServices([] { return account(); });
  PillPromptController::setStandardAccountCalls(
      [](const std::string& code, PillPromptController::Reply<UserResponse> done) {
        DIContainer::shared().authService().verifyEmail(code, std::move(done));
      },
      [](PillPromptController::Reply<MessageResponse> done) {
        // The request goes through the auth service's own apiClient member, while the base URL
        // below is read from the container's client.
        DIContainer::shared().authService().apiClient.sendBackendPost(
            "/api/auth/resend-verification", true, std::move(done));
      });
  PillPromptController::setStandardMailDelivery(
      [](PillPromptController::Reply<MailDeliveryResponse> done) {
        DIContainer::shared().authService().mailDelivery(std::move(done));
      },
      [] { return DIContainer::shared().apiClient().configuration().baseURL; });
  NudgeCenter::setBusyProbes([] { return DIContainer::shared().audioRecorder().isRecording(); },
                             [] { return GoogleMeetRecordingCoordinator::shared().isPillBusy(); });
}

AccountServices ContainerServices::account() {
  auto& c = DIContainer::shared();
  return {c.authService(), c.apiClient(), c.notesCache()};
}

// The braces fill the struct by position, so the order here must follow the order of its fields.
// The executor is the API client's, so the note screen's background work shares it.
NoteScreenServices ContainerServices::noteScreen() {
  auto& c = DIContainer::shared();
  return {c.notesService(),    c.actionsService(),
          c.notesCache(),      c.apiClient().backgroundExecutor(),
          c.calendarService(), c.voiceService()};
}

// Filled by position too: a field added to or moved in the struct has to be matched here.
RecordingScreenServices ContainerServices::recordingScreen() {
  auto& c = DIContainer::shared();
  return {c.audioRecorder(),   c.transcriptionManager(), c.speechRecognitionService(),
          c.calendarService(), c.voiceService(),         c.apiClient(),
          c.notesCache()};
}

} // namespace orv
