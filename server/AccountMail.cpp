/*
 * Builds the verification and password-reset mails as finished OutgoingMail values, without
 * sending or storing anything. Both state the lifetime in words through spoken and the expiry
 * through utcMinute, so the caller must pass an expiry and a lifetime that belong together.
 */
#include "server/AccountMail.h"

#include <ctime>

namespace orv {

// Whole hours are named as hours, anything else as minutes: 1440 minutes give "24 hours", while 90
// leave a remainder of 30 and give "90 minutes". Seconds are cut off.
std::string AccountMail::spoken(Duration lifetime) {
  auto minutes = std::chrono::duration_cast<std::chrono::minutes>(lifetime).count();
  auto plural = [](long long n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
  };
  if (minutes % 60 == 0)
    return plural(minutes / 60, "hour");
  return plural(minutes, "minute");
}

// Seconds are dropped, not rounded up: an expiry at 13:00:45 reads 13:00, so the mail never
// promises more time than there is.
std::string AccountMail::utcMinute(WallTime t) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
  return text;
}

OutgoingMail AccountMail::verification(const std::string& to, const std::string& code,
                                       WallTime expires, Duration lifetime) {
  return {to, "Your Orvindle verification code",
          "Enter this 6-digit code in Orvindle to confirm your email:\n"
          "\n"
          "    " +
              code +
              "\n"
              "\n"
              "The code works for " +
              spoken(lifetime) + ", until " + utcMinute(expires) +
              ". Asking for a new code in Orvindle (\"Resend code\") makes this one stop "
              "working.\n"
              "\n"
              "If you did not sign up for Orvindle, you can ignore this mail.\n",
          "verification"};
}

// The promises in this text depend on AccountService::resetPassword: the token is good for one
// use, and the account's sessions end with it.
OutgoingMail AccountMail::passwordReset(const std::string& to, const std::string& link,
                                        WallTime expires, Duration lifetime) {
  return {to, "Reset your Orvindle password",
          "Someone, probably you, asked to reset the password of your Orvindle account. To "
          "choose a new password, open this link:\n"
          "\n" +
              link +
              "\n"
              "\n"
              "The link works once, for " +
              spoken(lifetime) + ", until " + utcMinute(expires) +
              ". Setting a new password signs your account out everywhere.\n"
              "\n"
              "If you did not ask for this, you can ignore this mail: your password stays as "
              "it is.\n",
          "password reset"};
}

} // namespace orv
