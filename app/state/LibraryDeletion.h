#pragma once

#include "app/state/LibraryRules.h"
#include "base/Executor.h"
#include "base/Outcome.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class AppState;
class NoteAudioPlaybackController;
class NotesCacheManager;
class NotesService;

// Deleting notes from the library. Optimistic: the notes leave the list, the player and the
// open note first; the backend is asked afterwards. A confirmed deletion drops the sealed
// recordings; a failure writes one line and reloads the notes, which brings back what the
// backend kept. Main thread only; the client's replies are brought back to `main`.
class LibraryDeletion {
public:
  struct Dependencies {
    AppState& appState;
    LibraryState& state;
    NotesService& notesService;
    NotesCacheManager& cache;
    Executor& main;
    NoteAudioPlaybackController* player = nullptr;
    // The window's notes refresh; `done` runs when it has ended.
    std::function<void(std::function<void()> done)> refreshNotes;
    // One diagnostic line; standard output when empty.
    std::function<void(const std::string&)> log;
  };

  explicit LibraryDeletion(Dependencies deps);
  ~LibraryDeletion();
  LibraryDeletion(const LibraryDeletion&) = delete;
  LibraryDeletion& operator=(const LibraryDeletion&) = delete;

  // The card's "Delete": removes the note at once, then asks the backend.
  void deleteLibraryNote(const Note& note);
  // Sends the bulk request for notes already removed locally, ids in the given order.
  void bulkDeleteNotes(std::vector<int64_t> ids);

private:
  void failed(const std::string& line);
  // The client answers on a worker: the reply runs on the main executor.
  template <class T> std::function<void(Outcome<T>)> onMain(std::function<void(Outcome<T>)> reply);
  // The backend's answer to deleting `ids`: a failure writes `failure` and the reason, a
  // success drops their recordings.
  template <class T>
  std::function<void(Outcome<T>)> afterDeleting(std::vector<int64_t> ids, std::string failure);

  Dependencies deps_;
  std::shared_ptr<LibraryDeletion*> self_; // replies hold it weakly
};

} // namespace orv
