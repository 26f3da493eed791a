#pragma once

#include "base/Clock.h"

namespace orv {

class SettingsStore;

// The dictation gate's answer to a take start.
enum class DictationGate {
  allowed,
  hotkeyDisabled,
  busy,
  signedOut,
  setupIncomplete,
  emailUnverified
};

const char* dictationGateName(DictationGate gate);

// "currentUserOnboardingComplete"; an absent key counts as complete.
bool isCurrentUserOnboardingComplete(const SettingsStore& settings);
// The account's e-mail is stored as unverified and its deadline (seconds since 1970) has passed.
bool isEmailVerificationWindowExpired(const SettingsStore& settings, WallTime now);

} // namespace orv
