/*
 * Takes a finished take down one of two paths: one that already has a note id goes straight to the
 * cache, any other is encoded and handed to the outbox, which then owns its delivery. Failure
 * notices are shown only for delivered takes, because their wording says the text arrived.
 */
#include "app/dictation/panel/TakeNoteSaver.h"

#include "app/backend/CreateNoteRequest.h"
#include "app/dictation/panel/FocusedField.h"
#include "base/Crypto.h"
#include "base/Log.h"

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
  if (!encoded) {
    // Nothing the backend could take, so nothing to keep for it.
    Log::line("TakeNoteSaver",
              "The take's note could not be encoded: " + encoded.error->description());
    if (env_.notice && note.delivered)
      env_.notice(failureTitle, "The text was still delivered. " + encoded.error->description());
    return;
  }
  TakeNoteOutbox::Failed failed;
  // Holds a copy of the notice instead of `this`, since the outbox may call it after save() has
  // returned.
  if (note.delivered && env_.notice)
    failed = [notice = env_.notice](const TakeNoteWaitReason& why) {
      if (why.waitsForKeyring())
        return notice(failureTitle, keyringDetail);
      notice(failureTitle,
             (why.refusedForGood() ? refusedDetail : failureDetail) + why.description());
    };
  const int64_t userId = note.userId;
  env_.outbox.add({Crypto::randomUUID(), userId, std::move(*encoded.text), std::move(note.source),
                   std::move(note.audio), std::nullopt},
                  std::move(failed));
  // Sent even if add() returned false: such a note waits in memory and its files are written at
  // the next try.
  env_.outbox.send(userId);
}

void TakeNoteSaver::saved(const TakeNote& note, int64_t noteId) {
  if (note.source)
    env_.cache.saveNoteSource(*note.source, noteId, note.userId);
  NotificationCenter& notifications = env_.notifications;
  Executor& main = env_.main;
  // The result is ignored, so notesDidChange is posted even when the audio was not saved.
  env_.cache.saveAudio(note.audio, noteId, note.userId, [&notifications, &main](bool) {
    main.post([&notifications] { notifications.post(notesDidChange); });
  });
}

void TakeNoteSaver::skipped() {
  env_.notifications.post(notesDidChange);
}

} // namespace orv
