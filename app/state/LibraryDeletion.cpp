/*
 * Removes notes locally and then settles the matter with the backend's answer. Requests carry a
 * reply built by afterDeleting, which onMain wraps so that it is posted to the main executor.
 * There it either drops the cached audio or reports the failure and reloads the list.
 */
#include "app/state/LibraryDeletion.h"

#include "app/backend/NotesService.h"
#include "app/notes/NoteAudioPlaybackController.h"
#include "app/notes/NotesCacheManager.h"
#include "app/state/AppState.h"

#include <cstdio>

namespace orv {

// The shared cell holds a bare pointer to this object and dies with it, which is how late replies
// learn that it is gone.
LibraryDeletion::LibraryDeletion(Dependencies deps)
    : deps_(std::move(deps)), self_(std::make_shared<LibraryDeletion*>(this)) {}

LibraryDeletion::~LibraryDeletion() = default;

void LibraryDeletion::failed(const std::string& line) {
  if (deps_.log)
    deps_.log(line);
  else {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
  }
  if (deps_.refreshNotes)
    deps_.refreshNotes([] {});
}

void LibraryDeletion::deleteLibraryNote(const Note& note) {
  // Copied first, because `note` may refer to an element of the very list that removeNote changes.
  const int64_t id = note.id;
  deps_.appState.removeNote(id);
  if (deps_.player && deps_.player->activeNoteId.get() == id)
    deps_.player->stop();
  if (deps_.state.selectedNoteId == id)
    deps_.state.selectedNoteId.reset();
  deps_.notesService.deleteNote(id, afterDeleting<std::monostate>({id}, "Failed to delete note: "));
}

void LibraryDeletion::bulkDeleteNotes(std::vector<int64_t> ids) {
  deps_.notesService.bulkDeleteNotes(
      ids, afterDeleting<BulkDeleteResponse>(ids, "Failed to delete notes: "));
}

template <class T>
std::function<void(Outcome<T>)> LibraryDeletion::afterDeleting(std::vector<int64_t> ids,
                                                               std::string failure) {
  std::weak_ptr<LibraryDeletion*> weak = self_;
  return onMain<T>([weak, ids = std::move(ids), failure = std::move(failure)](Outcome<T> result) {
    // Checked on the main thread, where this object is also used and destroyed, so it cannot
    // vanish while the reply runs. The lock keeps the cell alive, not the object.
    auto self = weak.lock();
    if (!self)
      return;
    LibraryDeletion& d = **self;
    if (!result.ok()) {
      d.failed(failure + APIClient::describe(result.error()));
      return;
    }
    // Signed in is asked again for each id: the user may leave in between.
    for (int64_t id : ids)
      if (const auto& user = d.deps_.appState.user())
        d.deps_.cache.deleteAudio(id, user->id);
  });
}

template <class T>
std::function<void(Outcome<T>)> LibraryDeletion::onMain(std::function<void(Outcome<T>)> reply) {
  // Captures the executor itself rather than this object, so a reply can still be posted after the
  // object is gone; the executor must outlive pending requests.
  Executor& main = deps_.main;
  return [&main, reply = std::move(reply)](Outcome<T> outcome) {
    main.post([reply, outcome = std::move(outcome)] { reply(outcome); });
  };
}

} // namespace orv
