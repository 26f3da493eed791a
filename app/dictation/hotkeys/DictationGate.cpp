/*
 * Gives each gate answer a fixed name, and reads from the settings whether setup is complete and
 * whether the time to verify the e-mail has run out.
 */
#include "app/dictation/hotkeys/DictationGate.h"

#include "base/SettingsStore.h"

namespace orv {

const char* dictationGateName(DictationGate gate) {
  switch (gate) {
  case DictationGate::allowed:
    return "allowed";
  case DictationGate::hotkeyDisabled:
    return "hotkeyDisabled";
  case DictationGate::busy:
    return "busy";
  case DictationGate::signedOut:
    return "signedOut";
  case DictationGate::setupIncomplete:
    return "setupIncomplete";
  case DictationGate::emailUnverified:
    return "emailUnverified";
  }
  return "allowed";
}

bool isCurrentUserOnboardingComplete(const SettingsStore& settings) {
  return settings.boolean("currentUserOnboardingComplete").value_or(true);
}

bool isEmailVerificationWindowExpired(const SettingsStore& settings, WallTime now) {
  auto verified = settings.boolean("currentUserEmailVerified");
  // Only a stored false goes on; an absent flag counts as verified.
  if (!verified || *verified)
    return false;
  double deadline = settings.doubleValue("currentUserVerificationDeadline");
  // Zero or less means no deadline, so nothing expires.
  if (deadline <= 0)
    return false;
  double nowSeconds = std::chrono::duration<double>(now.time_since_epoch()).count();
  // The deadline itself is already too late: 1000 against 1000 gives true.
  return nowSeconds >= deadline;
}

} // namespace orv
