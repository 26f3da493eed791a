#pragma once

#include "app/backend/APIClient.h"
#include "app/dictation/panel/FloatingPanelController.h"
#include "app/dictation/panel/TakeNoteOutbox.h"
#include "app/notes/NotesCacheManager.h"
#include "base/NotificationCenter.h"

#include <functional>
#include <string>

namespace orv {

// Saves a finished take as a note: into the outbox, which sends it (POST "/api/notes", unless the
// take already has a note) behind any notes still waiting, then keeps the take's source and
// audio in the encrypted notes cache and posts "notesDidChange". A note the backend did not take
// stays in the outbox, waiting or set aside; when the text was delivered, the failure is told by
// a notice that leaves the keyboard focus where the text went. Starts on the main thread and
// returns at once.
class TakeNoteSaver final : public FloatingPanelController::Notes {
public:
  // A notice that takes no focus: its title and its detail.
  using Notice = std::function<void(const std::string& title, const std::string& detail)>;

  struct Environment {
    TakeNoteOutbox& outbox;
    NotesCacheManager& cache;
    NotificationCenter& notifications;
    Executor& main;
    Notice notice; // none: failures are only logged
  };

  static constexpr const char* failureTitle = "Your dictation could not be saved to Notes";
  static constexpr const char* failureDetail =
      "The text was still delivered. It is kept on this computer and saved to Notes when the "
      "server answers again. ";
  static constexpr const char* keyringDetail =
      "The text was still delivered. It is kept on this computer and saved to Notes by itself "
      "once the keyring is unlocked.";
  static constexpr const char* refusedDetail =
      "The text was still delivered. The server did not take the note: it is kept on this "
      "computer and listed in Notes, where you can try it again or copy its text. ";

  explicit TakeNoteSaver(Environment environment) : env_(std::move(environment)) {}

  void save(TakeNote note) override;
  void skipped() override;

private:
  void saved(const TakeNote& note, int64_t noteId);

  Environment env_;
};

} // namespace orv
