#include "platform/keychain/SecretStoreChoice.h"

#include "base/Log.h"
#include "platform/keychain/FileSecretStore.h"

namespace orv {

SecretStoreChoice::SecretStoreChoice(Probe probe, Factory secretService, Factory files)
    : probe_(std::move(probe)), secretService_(std::move(secretService)), files_(std::move(files)) {
}

SecretStoreChoice::SecretStoreChoice()
    : SecretStoreChoice(
          [] { return SecretServiceStore::presence(); },
          [] { return std::make_unique<SecretServiceStore>(); },
          [] { return std::make_unique<FileSecretStore>(FileSecretStore::defaultRoot()); }) {}

SecretStore* SecretStoreChoice::chosen() const {
  if (SecretStore* store = chosen_.load())
    return store;
  std::lock_guard lock(mutex_);
  if (store_)
    return store_.get();
  switch (probe_()) {
  case SecretServiceStore::Presence::running:
    store_ = secretService_();
    Log::line("Keychain", "secrets are kept in the Secret Service (while it is locked, they "
                          "cannot be read and nothing is stored)");
    break;
  case SecretServiceStore::Presence::none:
    store_ = files_();
    Log::line("Keychain", "no Secret Service runs; secrets are kept in owner-only files");
    break;
  case SecretServiceStore::Presence::noAnswer:
    if (!waitLogged_)
      Log::line("Keychain", "the session bus did not answer in time; secrets cannot be read until "
                            "it does (no other store is chosen meanwhile)");
    waitLogged_ = true;
    return nullptr;
  }
  chosen_.store(store_.get());
  return store_.get();
}

bool SecretStoreChoice::store(SecretLocation location, const std::string& service,
                              const std::string& account, std::string_view secret) {
  SecretStore* store = chosen();
  return store && store->store(location, service, account, secret);
}

SecretRead SecretStoreChoice::find(SecretLocation location, const std::string& service,
                                   const std::string& account) {
  SecretStore* store = chosen();
  return store ? store->find(location, service, account) : SecretRead::unreadable();
}

bool SecretStoreChoice::erase(SecretLocation location, const std::string& service,
                              const std::string& account) {
  SecretStore* store = chosen();
  return store && store->erase(location, service, account);
}

std::string SecretStoreChoice::kind() const {
  SecretStore* store = chosen();
  return store ? store->kind() : "undecided";
}

} // namespace orv
