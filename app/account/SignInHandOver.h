#pragma once

#include "app/backend/User.h"
#include "base/Executor.h"

#include <functional>

namespace orv {

class APIClient;
class AppState;
class NotesCacheManager;

// The last step of every sign-in road, once the session token is stored: the account goes to
// the application state (its settings, the cached photo and notes, a photo refresh), then the
// notes are fetched, given their sources stored on this machine, and published. A failed fetch
// keeps the cached notes and says nothing.
class SignInHandOver {
public:
  // `done` runs on `main` once the notes fetch has ended (also when the state is gone by then).
  static void run(AppState& state, const User& user, APIClient& notesClient,
                  NotesCacheManager& notesCache, Executor& main, std::function<void()> done = {});
};

} // namespace orv
