#include "app/backend/KeychainManager.h"

#include "base/Log.h"
#include "base/Utf8.h"
#include "platform/keychain/SecretStore.h"

#include <utility>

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

// A stored value that is no text is no value of ours.
SecretRead utf8Read(SecretRead read) {
  if (read.status == SecretRead::Status::found && !Utf8::isValid(read.value))
    return SecretRead::absent();
  return read;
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
  if (account == tokenKey)
    return saveToken(value);
  return store_.save(service_, account, value);
}

// A sign-in made while the keyring is locked keeps its session for this run: the token is held
// in memory, never in a file, and the answer is still false.
bool KeychainManager::saveToken(const std::string& value) {
  std::lock_guard lock(tokenMutex_);
  if (store_.save(service_, tokenKey, value)) {
    held_.reset();
    holding_ = false;
    noteTokenWrite(true);
    return true;
  }
  if (!held_)
    Log::line("Keychain", "The session token could not be stored; it is kept in memory only, "
                          "until the keyring unlocks");
  held_ = value;
  holding_ = true;
  noteTokenWrite(true); // read back from memory
  return false;
}

void KeychainManager::noteTokenWrite(bool stored) {
  const uint64_t count = (tokenWrites_.load() >> 1) + 1; // under tokenMutex_
  tokenWrites_.store(count << 1 | uint64_t(stored));
}

KeychainManager::TokenWrite KeychainManager::lastTokenWrite() const {
  const uint64_t packed = tokenWrites_.load();
  return {packed >> 1, (packed & 1) != 0};
}

std::optional<std::string> KeychainManager::heldToken() {
  std::lock_guard lock(tokenMutex_);
  if (!held_)
    return std::nullopt;
  // A store that answers found or absent is open again; an unreadable one is not worth a save.
  if (store_.readChecked(service_, tokenKey).status != SecretRead::Status::unreadable &&
      store_.save(service_, tokenKey, *held_)) {
    Log::line("Keychain", "The session token held in memory is now stored in the keyring");
    holding_ = false;
    return std::exchange(held_, std::nullopt);
  }
  return held_;
}

std::optional<std::string> KeychainManager::read(const std::string& account) {
  return readChecked(account).valueIfFound();
}

SecretRead KeychainManager::readChecked(const std::string& account) {
  if (account != tokenKey)
    return utf8Read(store_.readChecked(service_, account));
  if (auto held = heldToken())
    return SecretRead::found(std::move(*held));
  SecretRead read = utf8Read(store_.readChecked(service_, account));
  // Signed out in this run: a locked keyring's answer does not bring the session back.
  const TokenWrite written = lastTokenWrite();
  if (read.status == SecretRead::Status::unreadable && written.count > 0 && !written.stored)
    return SecretRead::absent();
  return read;
}

bool KeychainManager::remove(const std::string& account) {
  if (account != tokenKey)
    return store_.remove(service_, account);
  std::lock_guard lock(tokenMutex_);
  held_.reset();
  holding_ = false;
  // Signed out in this run even when a locked keyring keeps the stored copy.
  noteTokenWrite(false);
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
