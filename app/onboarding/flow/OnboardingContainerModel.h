#pragma once

#include "app/onboarding/flow/OnboardingStep.h"
#include "app/onboarding/flow/OnboardingStyleChoices.h"
#include "app/onboarding/scenes/OnboardingMeetingMode.h"
#include "base/Executor.h"
#include "base/Signal.h"

#include <functional>
#include <memory>
#include <string>

namespace orv {

class Accessibility;
class AudioSystem;
class Clock;
class Screens;
class SettingsStore;
class Workspace;

// The onboarding container's state and operations without any window: the current step and
// its navigation, the error line, the style choices and the permission flags with their
// polling. Main thread only; the microphone is probed on the background executor, one probe
// at a time, and its answer reaches the flags on the main executor.
class OnboardingContainerModel {
public:
  struct Environment {
    SettingsStore& settings;
    Screens& screens;
    AudioSystem& audio;
    Accessibility& accessibility;
    Workspace& workspace;
    Clock& clock;         // the permission ticker's time
    Executor& main;       // the ticker and the probes' answers
    Executor& background; // the microphone probes
    // Opens the desktop's microphone settings; false when there is none to open.
    std::function<bool()> openMicrophoneSettings;
  };

  static constexpr int totalSteps = 10;
  static constexpr const char* remindEachMorningKey = "onboardingStreakMorningReminder";
  // The Notifications page's switch: the morning reminder is one of the application's
  // notifications, so the two say the same.
  static constexpr const char* notificationsKey = "notifMasterEnabled";
  static constexpr const char* showStreakInMenuBarKey = "onboardingStreakInMenuBar";

  OnboardingContainerModel(Environment env, bool isReplay, std::function<void()> onSignInTapped,
                           std::function<void()> onDismiss);
  ~OnboardingContainerModel();
  OnboardingContainerModel(const OnboardingContainerModel&) = delete;
  OnboardingContainerModel& operator=(const OnboardingContainerModel&) = delete;

  // The container is shown: refresh the permissions and start the once-a-second ticker.
  void start();
  // The container went away: the ticker stops and late answers are dropped.
  void stop();

  int currentStep() const { return currentStep_; }
  // The step shown: a raw value outside the list reads as `perms`.
  OnboardingStep step() const { return onboardingStepOrPerms(currentStep_); }
  bool isReplay() const { return isReplay_; }
  Clock& clock() const { return env_.clock; }
  const std::function<void()>& onSignInTapped() const { return onSignInTapped_; }
  const std::function<void()>& onDismiss() const { return onDismiss_; }
  const std::string& errorMessage() const { return errorMessage_; }
  void setErrorMessage(std::string message);

  bool hasAccessibility() const { return hasAccessibility_; }
  bool micPermissionGranted() const { return micPermissionGranted_; }
  bool micDenied() const { return micDenied_; }

  // The mode the meeting step's toggle chose; it lives as long as the container.
  OnboardingMeetingMode meetingMode() const { return meetingMode_; }
  void setMeetingMode(OnboardingMeetingMode mode);

  OnboardingStyleChoices& styleChoices() { return styleChoices_; }
  bool remindEachMorning() const;
  bool showStreakInMenuBar() const;
  void setRemindEachMorning(bool on);
  void setShowStreakInMenuBar(bool on);

  // The footer's Continue: saves the style choices when leaving `style`, skips `placement`
  // when no screen has a notch, stops at `account`.
  void goToNextStep();
  // The footer's Back (and the sign-up screen's, which lands on `streak`).
  void goToPreviousStep();
  void exitReplay();
  void jumpToStep(int index);

  // Re-reads both permissions; the microphone answer arrives later on the main executor.
  void refreshPermissions();
  // The microphone row's "Allow": probes again; denied opens the microphone settings.
  void requestMicrophoneAccess();
  // The Accessibility row's "Allow": the user's consent to auto-paste, then the trust request.
  void allowAccessibility();

  // Shown under the permission rows: the sign-in prompt outside a replay with an action.
  bool showsSignInPrompt() const { return !isReplay_ && bool(onSignInTapped_); }
  bool showsExitButton() const { return isReplay_ || bool(onDismiss_); }

  // The desktop's sound settings ("gnome-control-center sound"); without it nothing opens and
  // one line is logged.
  static bool openSoundSettings();

  // The name the scenes greet the user with: `cleanFirstName`, else the build's fallback.
  static std::string displayName(const std::string& cleanFirstName);

  // Any change of step, error line, flags or streak settings.
  Signal<> changed;

private:
  void setStep(int index);
  void probeMicrophone(bool asRequest);
  void microphoneAnswered(bool granted, bool asRequest);

  Environment env_;
  bool isReplay_;
  std::function<void()> onSignInTapped_;
  std::function<void()> onDismiss_;
  int currentStep_ = 0;
  std::string errorMessage_;
  bool hasAccessibility_ = false;
  bool micPermissionGranted_ = false;
  bool micDenied_ = false;
  OnboardingMeetingMode meetingMode_ = OnboardingMeetingMode::call;
  OnboardingStyleChoices styleChoices_;
  bool probing_ = false;
  bool requestWaiting_ = false;
  Cancellable ticker_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace orv
