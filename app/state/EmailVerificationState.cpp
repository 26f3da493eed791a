/*
 * Keeps the account's verification flag and deadline in the settings store and derives from them
 * whether the time to verify has run out. A missing value leads to the permissive answer, so an
 * account without stored state is not held back.
 */
#include "app/state/EmailVerificationState.h"

#include <cctype>
#include <ctime>
#include <string>

namespace orv {

void saveEmailVerificationState(std::optional<bool> verified, std::optional<double> deadline,
                                SettingsStore& settings) {
  settings.set("currentUserEmailVerified", verified.value_or(true));
  if (deadline)
    settings.set("currentUserVerificationDeadline", *deadline);
  else
    settings.remove("currentUserVerificationDeadline");
}

bool isCurrentUserOnboardingComplete(SettingsStore& settings) {
  return settings.boolean("currentUserOnboardingComplete").value_or(true);
}

bool isEmailVerificationWindowExpired(SettingsStore& settings, WallTime now) {
  auto verified = settings.boolean("currentUserEmailVerified");
  // Without an explicit false the deadline is not consulted.
  if (!verified || *verified)
    return false;
  double deadline = settings.doubleValue("currentUserVerificationDeadline");
  double nowSeconds = std::chrono::duration<double>(now.time_since_epoch()).count();
  // With a deadline of 1000, 999.9 is still within the window and 1000 is expired; zero or less
  // never expires.
  return deadline > 0 && nowSeconds >= deadline;
}

} // namespace orv
