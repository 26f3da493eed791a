#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// An account row. The password hash never leaves the server.
struct StoredUser {
  int64_t id = 0;
  std::string email;
  std::string passwordHash;
  std::optional<std::string> name;
  std::string createdAt;
  std::optional<std::string> primaryPocket;
  bool onboardingComplete = false;
  std::optional<bool> privacyMode;
  bool emailVerified = false;
  std::optional<std::string> emailVerificationDeadline;
  bool isAdmin = false;
};

} // namespace orv
