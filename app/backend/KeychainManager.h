#pragma once

#include "platform/keychain/SecretRead.h"

#include <atomic>
#include <cstdint>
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
  // As read(), telling a value the store says is not there from one it could not read (a locked
  // or late keyring): only the first means "signed out" for the session token.
  SecretRead readChecked(const std::string& account);
  bool remove(const std::string& account); // "delete": true when deleted or absent
  std::optional<std::string> migrateFromDataProtectionKeychain(const std::string& account);

  // The session token's last write in this run (a save or a removal), numbered, without a
  // wait: a read of the store that began before it tells of the token before it.
  struct TokenWrite {
    uint64_t count = 0; // none yet: 0
    bool stored = false;
  };
  TokenWrite lastTokenWrite() const;
  // A session token waits in memory for the keyring to open: a quit now would lose the sign-in.
  bool holdsToken() const { return holding_.load(); }

private:
  bool saveToken(const std::string& value);
  void noteTokenWrite(bool stored);
  // The held token, after one more try to store it when the store answers again.
  std::optional<std::string> heldToken();

  SecretStore& store_;
  std::string service_;
  // Orders the token's saves, retries and removals: a retry never stores a token removed meanwhile.
  std::mutex tokenMutex_;
  std::optional<std::string> held_;      // never written anywhere, never logged
  std::atomic<bool> holding_{false};     // held_ is set, read without the mutex
  std::atomic<uint64_t> tokenWrites_{0}; // the count, shifted left once, with `stored` below
};

} // namespace orv
