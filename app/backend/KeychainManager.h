#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace orv {

class SecretStore;

// Short text secrets (the session token, integration tokens) under one service name, the
// application's bundle identifier. Thin and synchronous; never prompts. A session token that
// the store cannot keep (a locked keyring) is held in memory for this run instead, so the
// sign-in works; it is stored at the first read that the store answers, and a removal drops it.
class KeychainManager {
public:
  static KeychainManager& shared();
  KeychainManager(SecretStore& store, std::string service);

  static constexpr const char* tokenKey = "authToken";
  const std::string& service() const { return service_; }

  bool save(const std::string& value, const std::string& account);
  std::optional<std::string> read(const std::string& account);
  bool remove(const std::string& account); // "delete": true when deleted or absent
  std::optional<std::string> migrateFromDataProtectionKeychain(const std::string& account);

private:
  bool saveToken(const std::string& value);
  // The held token, after one more try to store it when the store answers again.
  std::optional<std::string> heldToken();

  SecretStore& store_;
  std::string service_;
  // Orders the token's saves, retries and removals: a retry never stores a token removed meanwhile.
  std::mutex tokenMutex_;
  std::optional<std::string> held_; // never written anywhere, never logged
};

} // namespace orv
