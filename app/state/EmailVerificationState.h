#pragma once

#include "base/Clock.h"
#include "base/SettingsStore.h"

#include <optional>
#include <string_view>

namespace orv {

// The account's verification state as the dictation gate and the notch notices read it.
// Stores "currentUserEmailVerified" (absent counts as true) and the deadline, seconds since
// 1970, under "currentUserVerificationDeadline" (removed when there is none).
void saveEmailVerificationState(std::optional<bool> verified, std::optional<double> deadline,
                                SettingsStore& settings = SettingsStore::standard());

// "currentUserOnboardingComplete"; true when absent.
bool isCurrentUserOnboardingComplete(SettingsStore& settings = SettingsStore::standard());

// True when the address is marked unverified, a deadline is stored and it has passed.
bool isEmailVerificationWindowExpired(SettingsStore& settings = SettingsStore::standard(),
                                      WallTime now = Clock::system().wallNow());

} // namespace orv
