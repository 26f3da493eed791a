#include "app/account/SignInHandOver.h"

#include "app/backend/APIClient.h"
#include "app/backend/NotesResponse.h"
#include "app/notes/NotesCacheManager.h"
#include "app/state/AppState.h"

namespace orv {

void SignInHandOver::run(AppState& state, const User& user, APIClient& notesClient,
                         NotesCacheManager& notesCache, Executor& main,
                         std::function<void()> done) {
  state.establishSession(user);
  std::weak_ptr<AppState*> weak = state.lifetime();
  NotesCacheManager* cache = &notesCache;
  Executor* mainExecutor = &main;
  notesClient.get<NotesResponse>(
      "/api/notes", [weak, cache, mainExecutor, done](Outcome<NotesResponse> outcome) {
        std::optional<std::vector<Note>> notes;
        if (outcome.ok())
          notes = cache->applyingSources(outcome.value().notes);
        mainExecutor->post([weak, notes = std::move(notes), done]() mutable {
          auto state = weak.lock();
          if (notes && state && *state)
            (*state)->setNotes(std::move(*notes));
          if (done)
            done();
        });
      });
}

} // namespace orv
