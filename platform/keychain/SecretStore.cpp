/*
 * Hands out the process-wide store: an installed one wins, otherwise a run-time choice that is
 * built when first needed and then reused.
 */
#include "platform/keychain/SecretStore.h"

#include "platform/keychain/SecretStoreChoice.h"

#include <atomic>

namespace orv {
namespace {

std::atomic<SecretStore*> installed{nullptr};

SecretStore& chosen() {
  static SecretStoreChoice store;
  return store;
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
