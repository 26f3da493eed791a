#pragma once

#include "app/shell/AccountBackend.h"
#include "app/shell/SessionTokenStore.h"

#include <memory>
#include <string>

namespace orv {

class NotesCacheManager;

// Builds the application's long-lived services once per process; every user of a service gets
// the same instance for the whole run.
class DIContainer {
public:
  // Created on first use; safe from any thread.
  static DIContainer& shared();
  // The backend's base address: a setting of the build.
  static std::string backendBaseUrl();

  DIContainer(const DIContainer&) = delete;
  DIContainer& operator=(const DIContainer&) = delete;

  SessionTokenStore& sessionTokens() { return *sessionTokens_; }
  // The account, profile-photo and notes-list calls of the backend.
  AccountBackend& accountBackend() { return *accountBackend_; }
  NotesCacheManager& notesCache();

private:
  DIContainer();

  std::unique_ptr<SessionTokenStore> sessionTokens_;
  std::unique_ptr<AccountBackend> accountBackend_;
};

} // namespace orv
