#pragma once

#include <cstdint>
#include <string>

namespace orv {

// A pending password reset: the hash of the mailed token and when the link stops working.
struct PasswordReset {
  int64_t userId = 0;
  std::string tokenHash;
  int64_t expiresAtUnix = 0;
};

} // namespace orv
