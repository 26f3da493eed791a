/*
 * Picks the service to use for each dependency: the one set in the environment, else the
 * application's shared one. The raw pointers are not owned, so whoever sets them must keep them
 * alive.
 */
#include "app/integrations/IntegrationEnvironment.h"

#include "app/backend/KeychainManager.h"
#include "base/MainExecutor.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"
#include "platform/http/HttpSession.h"

namespace orv {

KeychainManager& IntegrationEnvironment::keychainOrShared() const {
  return keychain ? *keychain : KeychainManager::shared();
}

SettingsStore& IntegrationEnvironment::defaultsOrStandard() const {
  return defaults ? *defaults : SettingsStore::standard();
}

Executor& IntegrationEnvironment::mainOrShared() const {
  return main ? *main : MainExecutor::shared();
}

Executor& IntegrationEnvironment::backgroundOrShared() const {
  return background ? *background : WorkerPool::shared();
}

// The fallback session is one for the whole process, shared by all environments that bring none.
HttpSession& IntegrationEnvironment::httpOrShared() const {
  if (http)
    return *http;
  // Lives to the end of the process: transfers still running at exit end with it.
  static auto* shared = new HttpSession();
  return *shared;
}

} // namespace orv
