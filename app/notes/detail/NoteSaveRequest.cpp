/*
 * Sends a note's edits and turns the reply into a call of `done` on the main executor, carrying
 * either the backend's error or the saved note after the cache has worked on it.
 */
#include "app/notes/detail/NoteSaveRequest.h"

#include "app/backend/APIClient.h"
#include "app/backend/NoteResponse.h"
#include "app/notes/NotesCacheManager.h"

#include <string>

namespace orv {

// `cache` and `main` are captured by reference, so both must outlive the request.
Cancellable NoteSaveRequest::send(APIClient& api, NotesCacheManager& cache, Executor& main,
                                  int64_t noteId, UpdateNoteRequest request, Done done) {
  // The completion runs on the client's background executor, where waiting for the cache's
  // queue is allowed.
  return api.put<NoteResponse>(
      "/api/notes/" + std::to_string(noteId), std::move(request),
      [&cache, &main, done = std::move(done)](Outcome<NoteResponse> reply) {
        if (!reply.ok()) {
          main.post([done, error = reply.error()] { done(Outcome<Note>::failure(error)); });
          return;
        }
        auto merged = cache.applyingSources({reply.value().note});
        // When the cache hands back nothing, the note of the reply is used as it came, so a
        // successful save still delivers a note.
        Note saved = merged.empty() ? reply.value().note : merged.front();
        main.post([done, saved] { done(Outcome<Note>::success(saved)); });
      });
}

} // namespace orv
