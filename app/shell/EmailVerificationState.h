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

// An internet date-time ("2026-03-05T14:07:00.250Z", "...+13:00") as seconds since 1970:
// first with fractional seconds, then without. Nothing for anything else, a date alone included.
std::optional<double> parseInternetDateTime(std::string_view text);

} // namespace orv
