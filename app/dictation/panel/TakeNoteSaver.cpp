#include "app/dictation/panel/TakeNoteSaver.h"

#include "app/backend/CreateNoteRequest.h"
#include "app/backend/NoteResponse.h"
#include "app/dictation/panel/FocusedField.h"

namespace orv {

void TakeNoteSaver::save(TakeNote note) {
  if (note.result.noteId)
    return saved(note, *note.result.noteId);
  CreateNoteRequest body;
  body.transcript = note.result.transcript;
  body.title = note.title;
  body.enhancedText = note.result.enhancedText;
  body.durationSeconds = note.durationSeconds;
  body.platform = "linux";
  auto encoded = encodeJson(body);
  if (!encoded)
    return failed(note, std::make_exception_ptr(*encoded.error));
  APIClient& api = env_.api;
  Executor& main = env_.main;
  auto shared = std::make_shared<TakeNote>(std::move(note));
  // Building the request reads the session token from the secret store: off the main thread.
  api.backgroundExecutor().post([this, &api, &main, shared, json = std::move(*encoded.text)] {
    HttpRequest request;
    try {
      request = api.makeRequest("POST", "/api/notes", true, json);
    } catch (...) {
      return main.post(
          [this, shared, error = std::current_exception()] { failed(*shared, error); });
    }
    api.perform<NoteResponse>(std::move(request), Cancellable{},
                              [this, &main, shared](Outcome<NoteResponse> outcome) {
                                main.post([this, shared, outcome] {
                                  if (outcome.ok())
                                    saved(*shared, outcome.value().note.id);
                                  else
                                    failed(*shared, outcome.error());
                                });
                              });
  });
}

void TakeNoteSaver::saved(const TakeNote& note, int64_t noteId) {
  if (note.source)
    env_.cache.saveNoteSource(*note.source, noteId, note.userId);
  NotificationCenter& notifications = env_.notifications;
  Executor& main = env_.main;
  env_.cache.saveAudio(note.audio, noteId, note.userId, [&notifications, &main](bool) {
    main.post([&notifications] { notifications.post(notesDidChange); });
  });
}

void TakeNoteSaver::failed(const TakeNote& note, const std::exception_ptr& error) {
  if (!note.delivered)
    return;
  env_.alerts.show({"Your dictation could not be saved to Notes",
                    "The text was still delivered. " + APIClient::describe(error),
                    {}});
}

void TakeNoteSaver::skipped() {
  env_.notifications.post(notesDidChange);
}

} // namespace orv
