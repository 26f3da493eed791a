#pragma once

#include "platform/keychain/SecretStore.h"

#include <atomic>
#include <map>
#include <mutex>
#include <tuple>

namespace orv {

// In-memory secret store for callers' tests, with failures that a test can switch on.
class ScriptedSecretStore final : public SecretStore {
public:
  bool store(SecretLocation location, const std::string& service, const std::string& account,
             std::string_view secret) override;
  SecretRead find(SecretLocation location, const std::string& service,
                  const std::string& account) override;
  bool erase(SecretLocation location, const std::string& service,
             const std::string& account) override;
  std::string kind() const override { return "scripted"; }
  std::vector<SecretName> list() override;

  bool failSaves = false; // every store fails and changes nothing
  // Any thread may switch these, a server's reply included.
  std::atomic<bool> failReads{false};   // every lookup is unreadable (locked, late)
  std::atomic<bool> readsAbsent{false}; // every lookup answers "absent"
  bool failRemoves = false;             // every erase fails and changes nothing

  size_t count(SecretLocation location) const;
  int saveCalls = 0;
  int removeCalls = 0;

private:
  using Key = std::tuple<SecretLocation, std::string, std::string>;
  mutable std::mutex mutex_;
  std::map<Key, std::string> items_;
};

} // namespace orv
