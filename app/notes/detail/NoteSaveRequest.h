#pragma once

#include "app/backend/Note.h"
#include "app/backend/UpdateNoteRequest.h"
#include "base/Executor.h"
#include "base/Outcome.h"

#include <cstdint>
#include <functional>

namespace orv {

class APIClient;
class NotesCacheManager;

// The one save of a note's edits: PUT "/api/notes/<id>" with the request, then the answer's
// note given the source application kept locally (on the cache's queue, off the main thread).
struct NoteSaveRequest {
  using Done = std::function<void(Outcome<Note>)>;
  // `done` runs once on `main`, also after a cancellation (as a failure).
  static Cancellable send(APIClient& api, NotesCacheManager& cache, Executor& main, int64_t noteId,
                          UpdateNoteRequest request, Done done);
};

} // namespace orv
