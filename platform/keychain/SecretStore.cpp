#include "platform/keychain/SecretStore.h"

#include "base/Log.h"
#include "platform/keychain/FileSecretStore.h"
#include "platform/keychain/SecretServiceStore.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace orv {
namespace {

std::atomic<SecretStore*> installed{nullptr};

SecretStore& chosen() {
  static std::unique_ptr<SecretStore> store;
  static std::once_flag once;
  std::call_once(once, [] {
    if (SecretServiceStore::isAvailable()) {
      store = std::make_unique<SecretServiceStore>();
      Log::line("Keychain", "secrets are kept in the Secret Service");
    } else {
      store = std::make_unique<FileSecretStore>(FileSecretStore::defaultRoot());
      Log::line("Keychain", "no unlocked Secret Service; secrets are kept in owner-only files");
    }
  });
  return *store;
}

} // namespace

SecretStore& SecretStore::shared() {
  if (SecretStore* s = installed.load())
    return *s;
  return chosen();
}

void SecretStore::installShared(SecretStore* store) {
  installed.store(store);
}

} // namespace orv
