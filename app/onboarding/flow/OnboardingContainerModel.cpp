/*
 * Carries the onboarding from step to step and keeps its permission flags in line with the system.
 * Each step change ends in setStep(), which stores the index and fires `changed`; what a step has
 * to persist is written before that, while step() still names the step being left. start()
 * refreshes the permissions and then repeats this from a ticker while the permissions step is
 * showing. Accessibility is read directly, whereas the microphone goes through probeMicrophone()
 * to the background executor and returns in microphoneAnswered() on the main one.
 */
#include "app/onboarding/flow/OnboardingContainerModel.h"

#include "app/dictation/panel/AutoPasteService.h"
#include "app/dictation/panel/PasteTrust.h"
#include "app/onboarding/flow/DictationPlacement.h"
#include "base/Log.h"
#include "base/RepeatingTimer.h"
#include "base/SettingsStore.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/audio/AudioSystem.h"
#include "platform/workspace/DetachedProcess.h"

#include <algorithm>

#ifndef ORV_ONBOARDING_FALLBACK_NAME
#define ORV_ONBOARDING_FALLBACK_NAME "Alex"
#endif

namespace orv {

// The trust check reads the member env_ and not the moved-from parameter; this works because env_
// is declared before hasAccessibility_ and is therefore initialized first.
OnboardingContainerModel::OnboardingContainerModel(Environment env, bool isReplay,
                                                   std::function<void()> onSignInTapped,
                                                   std::function<void()> onDismiss)
    : env_(std::move(env)), isReplay_(isReplay), onSignInTapped_(std::move(onSignInTapped)),
      onDismiss_(std::move(onDismiss)),
      hasAccessibility_(PasteTrust::isTrusted(env_.accessibility)) {}

OnboardingContainerModel::~OnboardingContainerModel() {
  stop();
}

void OnboardingContainerModel::start() {
  refreshPermissions();
  // Cancelled before the handle is overwritten, so that calling start() again does not leave an
  // earlier ticker running beside the new one.
  ticker_.cancel();
  std::weak_ptr<bool> alive = alive_;
  ticker_ = repeatEvery(env_.clock, env_.main, std::chrono::seconds(1), std::chrono::seconds(1),
                        [this, alive] {
                          // Only the permissions step follows the system.
                          if (alive.lock() && step() == OnboardingStep::perms)
                            refreshPermissions();
                        });
}

void OnboardingContainerModel::stop() {
  ticker_.cancel();
}

void OnboardingContainerModel::setErrorMessage(std::string message) {
  errorMessage_ = std::move(message);
  changed.notify();
}

void OnboardingContainerModel::setMeetingMode(OnboardingMeetingMode mode) {
  if (mode == meetingMode_)
    return;
  meetingMode_ = mode;
  changed.notify();
}

bool OnboardingContainerModel::remindEachMorning() const {
  return env_.settings.boolean(remindEachMorningKey).value_or(true);
}

bool OnboardingContainerModel::showStreakInMenuBar() const {
  return env_.settings.boolean(showStreakInMenuBarKey).value_or(true);
}

void OnboardingContainerModel::setRemindEachMorning(bool on) {
  env_.settings.set(remindEachMorningKey, on);
  env_.settings.set(notificationsKey, on);
  changed.notify();
}

void OnboardingContainerModel::setShowStreakInMenuBar(bool on) {
  env_.settings.set(showStreakInMenuBarKey, on);
  changed.notify();
}

void OnboardingContainerModel::goToNextStep() {
  errorMessage_.clear();
  if (step() == OnboardingStep::style)
    styleChoices_.save(env_.settings);
  // Leaving the streak step keeps what it showed, also the reminder left at its default.
  if (step() == OnboardingStep::streak)
    setRemindEachMorning(remindEachMorning());
  // With no notched screen, Continue on step 0 computes 1 (`placement`) and goes to 2 instead. On
  // the last step, 9, it computes 10 and the clamp below keeps it at 9.
  int next = currentStep_ + 1;
  // Asked at every press: a screen plugged in meanwhile counts at once.
  if (next == static_cast<int>(OnboardingStep::placement) && !anyScreenHasNotch(env_.screens))
    next = currentStep_ + 2;
  if (next == static_cast<int>(OnboardingStep::account))
    return jumpToStep(next);
  setStep(std::min(next, totalSteps - 1));
}

void OnboardingContainerModel::goToPreviousStep() {
  errorMessage_.clear();
  // Mirrors the skip of goToNextStep(): from 2 without a notch it lands on 0. From 0 it computes
  // -1, which is clamped back to 0.
  int previous = currentStep_ - 1;
  if (previous == static_cast<int>(OnboardingStep::placement) && !anyScreenHasNotch(env_.screens))
    previous = currentStep_ - 2;
  setStep(std::max(previous, 0));
}

void OnboardingContainerModel::exitReplay() {
  if (onDismiss_)
    onDismiss_();
}

void OnboardingContainerModel::jumpToStep(int index) {
  setStep(index);
}

// Does not check the range: an index outside the list is stored as it is, and step() then reads it
// as `perms`.
void OnboardingContainerModel::setStep(int index) {
  currentStep_ = index;
  changed.notify();
}

void OnboardingContainerModel::refreshPermissions() {
  bool trusted = PasteTrust::isTrusted(env_.accessibility);
  // The ticker comes here once a second on the permissions step, so listeners are notified only
  // when the answer differs from the stored flag.
  if (trusted != hasAccessibility_) {
    hasAccessibility_ = trusted;
    changed.notify();
  }
  probeMicrophone(false);
}

void OnboardingContainerModel::requestMicrophoneAccess() {
  probeMicrophone(true);
}

void OnboardingContainerModel::allowAccessibility() {
  // Stored whatever the trust request leads to; the flag hasAccessibility_ changes only at a later
  // refresh.
  env_.settings.set("autoPasteEnabled", true);
  PasteTrust::request(env_.accessibility, env_.workspace);
}

void OnboardingContainerModel::probeMicrophone(bool asRequest) {
  // One probe at a time: a request made meanwhile is answered by the probe under way.
  if (probing_) {
    requestWaiting_ = requestWaiting_ || asRequest;
    return;
  }
  probing_ = true;
  std::weak_ptr<bool> alive = alive_;
  // The background task works with these pointers and leaves `this` alone, since the model may be
  // gone by then. Only the answer on the main executor uses `this`, after checking that alive_
  // still exists.
  AudioSystem* audio = &env_.audio;
  Executor* main = &env_.main;
  env_.background.post([this, alive, audio, main, asRequest] {
    bool granted = audio->accessGranted();
    main->post([this, alive, granted, asRequest] {
      if (alive.lock())
        microphoneAnswered(granted, asRequest);
    });
  });
}

void OnboardingContainerModel::microphoneAnswered(bool granted, bool asRequest) {
  probing_ = false;
  // A request that came in during a silent probe was only noted in requestWaiting_, so it is
  // honoured here as if this probe had been asked for by the user.
  bool request = asRequest || requestWaiting_;
  requestWaiting_ = false;
  // The sound server has no prompt: a request that finds the microphone refused sends the
  // user to the settings where it is turned on.
  if (request && !granted && env_.openMicrophoneSettings)
    env_.openMicrophoneSettings();
  // Both flags start false, meaning not yet known. A first refusal equals micPermissionGranted_
  // but also micDenied_ (both false), so the second test lets it through and micDenied_ becomes
  // true; the same refusal a second later changes nothing and stays silent.
  if (granted != micPermissionGranted_ || granted == micDenied_) {
    micPermissionGranted_ = granted;
    micDenied_ = !granted;
    changed.notify();
  }
}

bool OnboardingContainerModel::openSoundSettings() {
  if (spawnDetached({"gnome-control-center", "sound"}))
    return true;
  Log::line("Onboarding", "No sound settings to open (gnome-control-center is not installed)");
  return false;
}

std::string OnboardingContainerModel::displayName(const std::string& cleanFirstName) {
  return cleanFirstName.empty() ? std::string(ORV_ONBOARDING_FALLBACK_NAME) : cleanFirstName;
}

} // namespace orv
