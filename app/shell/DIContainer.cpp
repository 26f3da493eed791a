#include "app/shell/DIContainer.h"

#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/NotesService.h"
#include "app/notes/NotesCacheManager.h"
#include "app/shell/ApiAccountBackend.h"
#include "app/shell/KeychainSessionTokenStore.h"
#include "app/shell/PillPromptController.h"

namespace orv {

DIContainer& DIContainer::shared() {
  static DIContainer container; // thread-safe one-time creation
  return container;
}

DIContainer::DIContainer()
    : apiClient_(std::make_unique<APIClient>()),
      notesService_(std::make_unique<NotesService>(*apiClient_)),
      sessionTokens_(std::make_unique<KeychainSessionTokenStore>(KeychainManager::shared())),
      accountBackend_(std::make_unique<ApiAccountBackend>(*apiClient_)) {
  // A 403 asking for e-mail verification brings the prompt forward, whichever call it was.
  apiClient_->setVerificationPrompt(
      [] { PillPromptController::shared().promptVerifyEmailIfNeeded(true); });
}

DIContainer::~DIContainer() = default;

NotesCacheManager& DIContainer::notesCache() {
  return NotesCacheManager::shared();
}

} // namespace orv
