/*
 * Serves the session token interface from the keychain manager by forwarding each call with one
 * fixed key, so callers never name the account themselves.
 */
#pragma once

#include "app/backend/KeychainManager.h"
#include "app/state/SessionTokenStore.h"

namespace orv {

// The session token in the secret store (account "authToken").
class KeychainSessionTokenStore final : public SessionTokenStore {
public:
  explicit KeychainSessionTokenStore(KeychainManager& keychain) : keychain_(keychain) {}
  std::optional<std::string> read() override { return keychain_.read(KeychainManager::tokenKey); }
  SecretRead readChecked() override { return keychain_.readChecked(KeychainManager::tokenKey); }
  std::optional<std::string> migrateFromDataProtectionKeychain() override {
    return keychain_.migrateFromDataProtectionKeychain(KeychainManager::tokenKey);
  }
  bool remove() override { return keychain_.remove(KeychainManager::tokenKey); }

private:
  // Not owned: the manager must outlive this store, as each call goes through the reference.
  KeychainManager& keychain_;
};

} // namespace orv
