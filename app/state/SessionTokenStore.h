#pragma once

#include "platform/keychain/SecretRead.h"

#include <optional>
#include <string>

namespace orv {

// The stored session token, as the session restore and sign-out use it.
class SessionTokenStore {
public:
  virtual ~SessionTokenStore() = default;
  virtual std::optional<std::string> read() = 0;
  // As read(), telling a token the store says is not there from one it cannot read yet (a
  // locked keyring). Any thread.
  virtual SecretRead readChecked() {
    auto token = read();
    return token ? SecretRead::found(std::move(*token)) : SecretRead::absent();
  }
  // Moves a token left in the legacy location into the current one; the token, if any.
  virtual std::optional<std::string> migrateFromDataProtectionKeychain() = 0;
  virtual bool remove() = 0;
};

} // namespace orv
