#pragma once

#include "app/backend/APIClient.h"
#include "app/dictation/panel/FloatingPanelController.h"
#include "app/dictation/panel/TakeAlerts.h"
#include "app/notes/NotesCacheManager.h"
#include "base/NotificationCenter.h"

namespace orv {

// Saves a finished take as a note: POST "/api/notes" (unless the take already has a note),
// then the take's source and audio into the encrypted notes cache, then "notesDidChange".
// A failed save is told by an alert when the text was delivered, else silently dropped.
// Starts on the main thread and returns at once; must outlive the saves it started.
class TakeNoteSaver final : public FloatingPanelController::Notes {
public:
  struct Environment {
    APIClient& api;
    NotesCacheManager& cache;
    NotificationCenter& notifications;
    TakeAlerts& alerts;
    Executor& main;
  };

  explicit TakeNoteSaver(Environment environment) : env_(environment) {}

  void save(TakeNote note) override;
  void skipped() override;

private:
  void saved(const TakeNote& note, int64_t noteId);
  void failed(const TakeNote& note, const std::exception_ptr& error);

  Environment env_;
};

} // namespace orv
