#pragma once

#include <cstdint>
#include <string>

namespace orv {

// The pending e-mail verification code of an account, stored as a hash.
struct VerificationCode {
  std::string codeHash;
  int64_t expiresAtUnix = 0;
  int attempts = 0;
};

} // namespace orv
