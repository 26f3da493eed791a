#pragma once

#include <optional>
#include <string>

namespace orv {

class SecretStore;

// Short text secrets (the session token, integration tokens) under one service name, the
// application's bundle identifier. Thin and synchronous; never prompts.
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
  SecretStore& store_;
  std::string service_;
};

} // namespace orv
