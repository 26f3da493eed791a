/*
 * Turns the shown note into parsed transcript parts and saves speaker renames. showNote compares
 * content keys and posts a parse to the background executor; its result comes back through the
 * main one and is installed only if it is still the newest and no rename is being saved. A rename
 * changes the screen first, then joins a queue that sends one PUT at a time. A saved note goes
 * through the cache into AppState, which followAppState watches. The queue can outlive the model,
 * so it reaches it through a weak pointer.
 */
#include "app/notes/detail/MeetingDocumentModel.h"

#include "app/backend/APIClient.h"
#include "app/backend/NoteResponse.h"
#include "app/backend/UpdateNoteRequest.h"
#include "app/notes/NotesCacheManager.h"
#include "app/state/AppState.h"
#include "base/Graphemes.h"
#include "base/TimeZoneName.h"

#include <deque>

namespace orv {

// The saves of renames, one at a time, in the order they were made. Held by the model and by
// the call in flight, so a save started before the page went away still reaches the notes list.
struct MeetingDocumentModel::RenameQueue {
  struct Item {
    int64_t noteId = 0;
    std::string text;
    MeetingNoteDocument::Parts installed;     // what the rename put on screen
    MeetingNoteDocument::Parts rollbackParts; // what a failure restores
    std::string rollbackEditText;
  };

  APIClient& client;
  NotesCacheManager& cache;
  AppState& appState;
  Executor& main;
  std::weak_ptr<MeetingDocumentModel*> model;
  std::deque<Item> items; // the front one is being sent while `sending`
  bool sending = false;

  // A rename made while another is being sent only joins the line; finished sends it when its turn
  // comes.
  static void push(const std::shared_ptr<RenameQueue>& self, Item item) {
    self->items.push_back(std::move(item));
    if (!self->sending)
      sendNext(self);
  }

  static void sendNext(const std::shared_ptr<RenameQueue>& self) {
    self->sending = true;
    // The item stays at the front until finished pops it, so its roll-back values are at hand when
    // the answer arrives.
    const Item& item = self->items.front();
    UpdateNoteRequest body;
    body.enhancedText = item.text;
    body.timezone = TimeZoneName::current();
    Executor& main = self->main;
    self->client.put<NoteResponse>(
        "/api/notes/" + std::to_string(item.noteId), std::move(body),
        [self, &main](Outcome<NoteResponse> outcome) {
          // Posting to main keeps the queue and the model on the main thread, whatever thread the
          // client answers on.
          main.post([self, outcome = std::move(outcome)] { finished(self, outcome); });
        });
  }

  // Say a label goes from "Them" to "Ann", then to "Anna" while the first save is running. If the
  // first save fails, the second item takes over the roll-back to "Them"; if the second fails too,
  // the screen returns to "Them", not to "Ann", which was never saved.
  static void finished(const std::shared_ptr<RenameQueue>& self,
                       const Outcome<NoteResponse>& outcome) {
    // Popped first, so that the front looked at below is the next rename and not the one just
    // answered.
    Item item = std::move(self->items.front());
    self->items.pop_front();
    auto locked = self->model.lock();
    MeetingDocumentModel* model = locked ? *locked : nullptr;
    if (outcome.ok()) {
      auto merged = self->cache.applyingSources({outcome.value().note});
      if (!self->appState.lifetime().expired() && !merged.empty())
        self->appState.replaceNote(merged.front());
    } else if (!self->items.empty() && self->items.front().noteId == item.noteId) {
      // The next rename's text holds this name too: its save decides, and a failure of it
      // goes back to before this one.
      self->items.front().rollbackParts = std::move(item.rollbackParts);
      self->items.front().rollbackEditText = std::move(item.rollbackEditText);
    } else if (model && model->note_.id == item.noteId) {
      // Leaving the note and coming back empties the parts, and empty parts never equal the
      // installed ones, so nothing is restored then. The error is shown all the same.
      if (model->meetingParts_ == item.installed) {
        model->meetingParts_ = std::move(item.rollbackParts);
        if (model->deps_.editText.set)
          model->deps_.editText.set(item.rollbackEditText);
        model->changed.notify();
      }
      if (model->deps_.showError)
        model->deps_.showError(renameFailedMessage);
    }
    if (!self->items.empty())
      return sendNext(self);
    self->sending = false;
    // Makes good the parse result dropped during the saves, using the note held now, which may be
    // newer than the one parsed then.
    if (model && model->parseDeferred_) {
      model->parseDeferred_ = false;
      model->parse(model->note_);
    }
  }
};

MeetingDocumentModel::MeetingDocumentModel(Dependencies deps)
    : deps_(std::move(deps)), alive_(std::make_shared<MeetingDocumentModel*>(this)) {
  renames_ = std::make_shared<RenameQueue>(RenameQueue{
      deps_.apiClient, deps_.notesCache, deps_.appState, deps_.main, alive_, {}, false});
  appStateToken_ = deps_.appState.observe([this] { followAppState(); });
}

MeetingDocumentModel::~MeetingDocumentModel() {
  // The observer holds a bare `this`, so it must be gone before the model is.
  deps_.appState.stopObserving(appStateToken_);
}

bool MeetingDocumentModel::isSavingRename() const {
  return renames_->sending || !renames_->items.empty();
}

void MeetingDocumentModel::setMeetingMode(MeetingDocumentMode mode) {
  if (mode == meetingMode_)
    return;
  meetingMode_ = mode;
  changed.notify();
}

void MeetingDocumentModel::setSpeakerEditKey(std::optional<std::string> key) {
  if (key == speakerEditKey_)
    return;
  speakerEditKey_ = std::move(key);
  changed.notify();
}

// Note 7 with 120 characters of transcript, no enhanced text and no update time gives "7|120|-1|".
// An edit that keeps both counts shows only through the update time.
std::string MeetingDocumentModel::contentKey(const Note& note) {
  const auto enhanced =
      note.enhancedText ? int64_t(Graphemes::count(*note.enhancedText)) : int64_t(-1);
  return std::to_string(note.id) + "|" + std::to_string(Graphemes::count(note.transcript)) + "|" +
         std::to_string(enhanced) + "|" + note.updatedAt.value_or("");
}

void MeetingDocumentModel::showNote(const Note& note) {
  const bool anotherNote = !hasNote_ || note.id != note_.id;
  hasNote_ = true;
  note_ = note;
  // Another note's parts and open label must not linger; the same note keeps its parts on screen
  // until the new parse is installed.
  if (anotherNote) {
    meetingParts_.reset();
    speakerEditKey_.reset();
  }
  if (!note.isMeetingTranscript()) {
    ++parseGeneration_; // a parse still running is dropped
    parsing_ = false;
    // Without a key, the note is parsed again if it later becomes a meeting transcript.
    parsedKey_.reset();
    meetingParts_.reset();
    changed.notify();
    return;
  }
  auto key = contentKey(note);
  if (key == parsedKey_) {
    if (anotherNote)
      changed.notify();
    return;
  }
  parsedKey_ = std::move(key);
  parse(note);
  changed.notify();
}

void MeetingDocumentModel::parse(const Note& note) {
  // Raising the generation retires the parses posted before this one. The task takes copies of the
  // texts, so the background work reads no model state.
  const uint64_t generation = ++parseGeneration_;
  parsing_ = true;
  std::weak_ptr<MeetingDocumentModel*> weak = alive_;
  Executor& main = deps_.main;
  deps_.background.post([weak, generation, &main, id = note.id, transcript = note.transcript,
                         enhanced = note.enhancedText] {
    // Spares the work when the model is already gone. It may still go during the parse, so the
    // pointer is locked again on the main executor.
    if (weak.expired())
      return;
    auto parts = MeetingNoteDocument::parts(transcript, enhanced);
    main.post([weak, generation, id, parts = std::move(parts)]() mutable {
      auto locked = weak.lock();
      if (!locked || (*locked)->parseGeneration_ != generation)
        return; // the model is gone, or a newer parse replaced this one
      MeetingDocumentModel& model = **locked;
      model.parsing_ = false;
      if (model.isSavingRename()) {
        // The rename on screen is newer than this text; parse again once it is saved.
        model.parseDeferred_ = true;
        model.changed.notify();
        return;
      }
      model.installParts(id, std::move(parts));
    });
  });
}

void MeetingDocumentModel::installParts(int64_t noteId, MeetingNoteDocument::Parts parts) {
  meetingParts_ = std::move(parts);
  // Only the last id is remembered: going from note 4 to note 5 and back starts each in the clean
  // mode, while a new parse of the same note keeps the chosen one.
  if (meetingModeChosenFor_ != noteId) {
    meetingModeChosenFor_ = noteId;
    meetingMode_ = MeetingDocumentMode::clean;
  }
  changed.notify();
}

void MeetingDocumentModel::followAppState() {
  if (!hasNote_)
    return;
  for (const auto& listed : deps_.appState.notes())
    if (listed.id == note_.id) {
      // An equal note is skipped, so changes to other notes in the list do no work here.
      if (!(listed == note_))
        showNote(listed);
      return;
    }
}

void MeetingDocumentModel::renameMeetingSpeaker(Side side, const std::string& name) {
  setSpeakerEditKey(std::nullopt);
  if (!meetingParts_)
    return;
  auto text = MeetingNoteDocument::renameSpeaker(*meetingParts_, side, name);
  if (!text)
    return; // blank, too long, unchanged, or a side without a speaker: nothing happens
  RenameQueue::Item item;
  item.noteId = note_.id;
  item.text = *text;
  // Both roll-back values must be taken before the lines below replace the parts and the edit
  // text.
  item.rollbackParts = *meetingParts_;
  item.rollbackEditText = deps_.editText.get ? deps_.editText.get() : std::string();
  // Parsed right here rather than in the background, so the name shows at once and `installed`
  // matches the screen exactly.
  meetingParts_ = MeetingNoteDocument::parts(note_.transcript, *text);
  item.installed = *meetingParts_;
  if (deps_.editText.set)
    deps_.editText.set(*text);
  changed.notify();
  if (note_.id <= 0)
    return; // a note the backend does not know changes only here
  RenameQueue::push(renames_, std::move(item));
}

std::optional<std::string> MeetingDocumentModel::renderedTranscript() const {
  if (!meetingParts_)
    return std::nullopt;
  // Built from the parts on screen, so a rename still being saved is already in the text.
  return MeetingNoteDocument::render(
      meetingMode_ == MeetingDocumentMode::full ? meetingParts_->full : meetingParts_->clean);
}

} // namespace orv
