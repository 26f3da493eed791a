#pragma once

#include <optional>
#include <string>

namespace orv {

// The stored session token, as the session restore and sign-out use it.
class SessionTokenStore {
public:
  virtual ~SessionTokenStore() = default;
  virtual std::optional<std::string> read() = 0;
  // Moves a token left in the legacy location into the current one; the token, if any.
  virtual std::optional<std::string> migrateFromDataProtectionKeychain() = 0;
  virtual bool remove() = 0;
};

} // namespace orv
