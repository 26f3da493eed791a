#include "app/backend/KeychainManager.h"

#include "base/Utf8.h"
#include "platform/keychain/SecretStore.h"

#ifndef ORV_BUNDLE_ID
#error "ORV_BUNDLE_ID must be defined by the build"
#endif

namespace orv {
namespace {

// Resolves the process-wide store at every call, so a test can install its own.
class SharedSecretStore final : public SecretStore {
public:
  bool store(SecretLocation l, const std::string& s, const std::string& a,
             std::string_view v) override {
    return SecretStore::shared().store(l, s, a, v);
  }
  SecretRead find(SecretLocation l, const std::string& s, const std::string& a) override {
    return SecretStore::shared().find(l, s, a);
  }
  bool erase(SecretLocation l, const std::string& s, const std::string& a) override {
    return SecretStore::shared().erase(l, s, a);
  }
  std::string kind() const override { return SecretStore::shared().kind(); }
};

std::optional<std::string> utf8Text(std::optional<std::string> bytes) {
  if (bytes && !Utf8::isValid(*bytes))
    return std::nullopt;
  return bytes;
}

} // namespace

// Never destroyed: a token check's read still running at the process's end goes on reading it.
KeychainManager& KeychainManager::shared() {
  static auto* manager = new KeychainManager(*new SharedSecretStore, ORV_BUNDLE_ID);
  return *manager;
}

KeychainManager::KeychainManager(SecretStore& store, std::string service)
    : store_(store), service_(std::move(service)) {}

// The store replaces the value in one step; nothing is deleted first, so a failed save keeps
// the previous value.
bool KeychainManager::save(const std::string& value, const std::string& account) {
  return store_.save(service_, account, value);
}

std::optional<std::string> KeychainManager::read(const std::string& account) {
  return utf8Text(store_.read(service_, account));
}

bool KeychainManager::remove(const std::string& account) {
  return store_.remove(service_, account);
}

std::optional<std::string>
KeychainManager::migrateFromDataProtectionKeychain(const std::string& account) {
  auto legacy = utf8Text(store_.readLegacy(service_, account));
  if (!legacy)
    return std::nullopt;
  // The legacy copy goes only once the value is safely in the default location.
  if (save(*legacy, account))
    store_.removeLegacy(service_, account);
  return legacy;
}

} // namespace orv
