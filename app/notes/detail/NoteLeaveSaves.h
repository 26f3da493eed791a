#pragma once

#include "app/backend/Note.h"
#include "app/backend/UpdateNoteRequest.h"
#include "base/Executor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orv {

class APIClient;
class NotesCacheManager;

// The saves a note screen starts as it goes away. The container of the screens owns them, so
// each request runs to its end after the screen is gone: a saved note replaces the one in the
// application state, and a failure is reported once, with the manual save's text, through
// `reportFailure` (the main window's alert).
class NoteLeaveSaves {
public:
  struct Dependencies {
    APIClient& apiClient;
    NotesCacheManager& notesCache;
    Executor& main;
    std::function<void(const Note&)> replaceNote;
    std::function<void(const std::string& message)> reportFailure;
  };

  explicit NoteLeaveSaves(Dependencies deps);
  ~NoteLeaveSaves(); // completions still to come are dropped
  NoteLeaveSaves(const NoteLeaveSaves&) = delete;
  NoteLeaveSaves& operator=(const NoteLeaveSaves&) = delete;

  // Main thread.
  void save(int64_t noteId, UpdateNoteRequest request);
  // Saves sent and not yet answered.
  int pending() const { return pending_; }

private:
  Dependencies deps_;
  std::shared_ptr<NoteLeaveSaves*> alive_;
  int pending_ = 0;
};

} // namespace orv
