#pragma once

#include "app/shell/AccountBackend.h"
#include "app/shell/SessionTokenStore.h"

#include <memory>

namespace orv {

class APIClient;
class NotesCacheManager;
class NotesService;

// Builds the application's long-lived services once per process; every user of a service gets
// the same instance for the whole run.
class DIContainer {
public:
  // Created on first use; safe from any thread.
  static DIContainer& shared();

  DIContainer(const DIContainer&) = delete;
  DIContainer& operator=(const DIContainer&) = delete;
  ~DIContainer();

  APIClient& apiClient() { return *apiClient_; }
  NotesService& notesService() { return *notesService_; }
  SessionTokenStore& sessionTokens() { return *sessionTokens_; }
  // The account, profile-photo and notes-list calls of the application state.
  AccountBackend& accountBackend() { return *accountBackend_; }
  NotesCacheManager& notesCache();

private:
  DIContainer();

  std::unique_ptr<APIClient> apiClient_;
  std::unique_ptr<NotesService> notesService_;
  std::unique_ptr<SessionTokenStore> sessionTokens_;
  std::unique_ptr<AccountBackend> accountBackend_;
};

} // namespace orv
