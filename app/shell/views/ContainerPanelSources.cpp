/*
 * Fills a PanelSources with functions that read the application's services. Each function looks
 * its service up when it is called, not when make() runs, so the panel gets the current value and
 * no reference to a service is stored here.
 */
#include "app/shell/views/ContainerPanelSources.h"

#include "app/dictation/capture/AudioInputDeviceManager.h"
#include "app/dictation/capture/AudioRecorderService.h"
#include "app/dictation/take/TranscriptionManager.h"
#include "app/dictation/transcription/WhisperModelStore.h"
#include "app/integrations/IntegrationManager.h"
#include "app/meetings/actions/MeetingActionRunner.h"
#include "app/meetings/actions/RecipientResolver.h"
#include "app/shell/DIContainer.h"
#include "base/Clock.h"

#ifndef ORV_BUNDLE_ID
#error "ORV_BUNDLE_ID must be defined by the build"
#endif

namespace orv {

PanelSources ContainerPanelSources::make() {
  PanelSources s;
  s.audioLevel = [] { return DIContainer::shared().audioRecorder().audioLevel(); };
  s.recordingTime = [] { return DIContainer::shared().audioRecorder().recordingTime(); };
  s.liveTranscript = [] { return DIContainer::shared().transcriptionManager().liveTranscript(); };
  // Downloading and loading both count as warming; every other phase, a failed one included, does
  // not.
  s.isModelWarming = [] {
    const auto kind = WhisperModelStore::shared().phase().kind;
    return kind == WhisperModelStore::Phase::Kind::downloading ||
           kind == WhisperModelStore::Phase::Kind::loading;
  };
  // The return type is spelled out because the two returns, a string and nullopt, would not deduce
  // to one type.
  s.inputDeviceName = []() -> std::optional<std::string> {
    if (auto device = AudioInputDeviceManager::shared().effectiveDevice())
      return device->name;
    return std::nullopt;
  };
  // Plugins that are still connecting or in error are left out. The set is built anew at each
  // call.
  s.connectedIntegrationIDs = [] {
    std::set<std::string> ids;
    for (const auto& plugin : DIContainer::shared().integrationManager().plugins())
      if (plugin->connectionState() == IntegrationConnectionState::connected)
        ids.insert(plugin->id());
    return ids;
  };
  // The follow-up card's lines: the slot of a calendar or reminders action, the To: of a mail.
  s.actionSchedule = [](const MeetingAction& action) -> std::optional<PanelTexts::ScheduleLine> {
    // The time is worked out against the wall clock at each call. A line is returned in every
    // case; isPlaceholder is passed on with it.
    const auto slot = MeetingActionRunner::schedule(action, Clock::system().wallNow());
    return PanelTexts::ScheduleLine{MeetingActionRunner::formatWhen(slot), slot.isPlaceholder};
  };
  s.actionRecipient = [](const MeetingAction& action) -> std::optional<PanelTexts::RecipientLine> {
    // The summary is given whether or not an address was found; the second field tells the two
    // cases apart.
    const auto resolution = RecipientResolver::resolve(action);
    return PanelTexts::RecipientLine{RecipientResolver::summary(resolution),
                                     resolution.email.has_value()};
  };
  s.ownBundleId = ORV_BUNDLE_ID;
  return s;
}

} // namespace orv
