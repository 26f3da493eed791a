#pragma once

#include "base/Clock.h"
#include "server/OutgoingMail.h"

#include <string>

namespace orv {

// The texts of the mails the accounts send.
class AccountMail {
public:
  static OutgoingMail verification(const std::string& to, const std::string& code, WallTime expires,
                                   Duration lifetime);
  static OutgoingMail passwordReset(const std::string& to, const std::string& link,
                                    WallTime expires, Duration lifetime);
  // "24 hours", "1 hour", "30 minutes".
  static std::string spoken(Duration lifetime);
  // "2026-12-20 13:00 UTC".
  static std::string utcMinute(WallTime t);
};

} // namespace orv
