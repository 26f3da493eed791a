#include "app/shell/DIContainer.h"

#include "app/backend/KeychainManager.h"
#include "app/notes/NotesCacheManager.h"
#include "app/shell/HttpAccountBackend.h"
#include "app/shell/KeychainSessionTokenStore.h"

#ifndef ORV_BACKEND_BASE_URL
#error "ORV_BACKEND_BASE_URL must be defined by the build"
#endif

namespace orv {

DIContainer& DIContainer::shared() {
  static DIContainer container; // thread-safe one-time creation
  return container;
}

std::string DIContainer::backendBaseUrl() {
  return ORV_BACKEND_BASE_URL;
}

DIContainer::DIContainer()
    : sessionTokens_(std::make_unique<KeychainSessionTokenStore>(KeychainManager::shared())),
      accountBackend_(std::make_unique<HttpAccountBackend>(backendBaseUrl(), *sessionTokens_)) {}

NotesCacheManager& DIContainer::notesCache() {
  return NotesCacheManager::shared();
}

} // namespace orv
