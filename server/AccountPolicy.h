#pragma once

#include "base/Clock.h"

namespace orv {

// The account rules a deployment can tune.
struct AccountPolicy {
  // Time after sign-up during which an unverified account may use everything.
  Duration verificationWindow = std::chrono::hours(24 * 7);
  // Lifetime of one verification code (mailed, or logged when the server sends no mail).
  Duration codeLifetime = std::chrono::hours(24);
  // Wrong codes tolerated before the code is void.
  int maxCodeAttempts = 5;
  // Lifetime of a mailed password-reset link.
  Duration resetLinkLifetime = std::chrono::hours(1);
  // Mail asked for (sign-ups, "Resend code", "Forgot password?") by one client (ClientName).
  size_t mailsPerClientMinute = 10;
  size_t mailsPerClientHour = 60;
  // New accounts made by one client in an hour.
  size_t accountsPerClientHour = 20;
};

} // namespace orv
