/*
 * Keeps the working title and body of one open note and turns user input into saves, deletions,
 * searches and exports. An edit marks the copy unsaved and restarts a timer whose end sends it to
 * the backend; leaving the screen hands unsaved edits to an object that outlives it. Answers from
 * the backend pass a check that the model still exists, change the state on the main executor and
 * then notify observers. The meeting document shares the same body through a binding and reports
 * back through a signal. Parsing and searching start with appear(), and disappear() has to run
 * before destruction if unsaved edits are to be kept.
 */
#include "app/notes/detail/NoteDetailModel.h"

#include "app/backend/APIClient.h"
#include "app/backend/NotesService.h"
#include "app/dictation/corrections/PersonalCorrections.h"
#include "app/dictation/corrections/SpellChecker.h"
#include "app/meetings/actions/MeetingActionExtractor.h"
#include "app/meetings/followups/FollowUpTabsModel.h"
#include "app/notes/detail/NoteLeaveSaves.h"
#include "app/notes/detail/NoteSaveRequest.h"
#include "app/state/Formatters.h"
#include "base/DurationText.h"
#include "base/Graphemes.h"
#include "base/InternetDateTime.h"
#include "base/Log.h"
#include "base/SettingsStore.h"
#include "base/UnicodeText.h"
#include "platform/paste/Pasteboard.h"

#include <algorithm>
#include <cctype>

namespace orv {

// Groups the delay before an autosave with the request that follows it, so one cancel() stops
// whichever is under way. The flag stays set for callbacks that were already queued when the
// cancel came: they check it and ignore their result.
struct NoteDetailModel::SaveTask {
  Cancellable wait;
  Cancellable request;
  bool cancelled = false;
  void cancel() {
    cancelled = true;
    wait.cancel();
    request.cancel();
  }
};

namespace {

// Runs `work` only while the model behind `alive` still exists.
template <class F> auto guarded(const std::shared_ptr<NoteDetailModel*>& alive, F work) {
  // Only the model owns the token, and the callback holds it weakly, so a waiting timer or request
  // never prolongs the token's life. The check happens when the callback runs, which has to be on
  // the main thread, where the model is used.
  std::weak_ptr<NoteDetailModel*> weak = alive;
  return [weak, work = std::move(work)](auto&&... args) mutable {
    if (weak.lock())
      work(std::forward<decltype(args)>(args)...);
  };
}

} // namespace

NoteDetailModel::NoteDetailModel(Note note, std::function<void()> onBack, Dependencies deps)
    : note_(std::move(note)), onBack_(std::move(onBack)), deps_(std::move(deps)),
      alive_(std::make_shared<NoteDetailModel*>(this)) {
  editTitle_ = note_.title;
  editText_ = storedText();
  // A rename rewrites the body on screen and saves it itself, so it marks nothing changed; a
  // failed save puts the previous body back the same way.
  Binding<std::string> editText{[this] { return editText_; },
                                [this](std::string text) {
                                  // This writes the field directly instead of calling
                                  // setEditText(), which would set hasChanges_ and start an
                                  // autosave for a body the rename saves itself.
                                  editText_ = std::move(text);
                                  announce();
                                },
                                &changed};
  meetingDocument_ = std::make_unique<MeetingDocumentModel>(MeetingDocumentModel::Dependencies{
      deps_.apiClient, deps_.notesCache, deps_.appState, deps_.main, deps_.background,
      std::move(editText), [this](const std::string& message) { showError(message); }});
  meetingConnection_ = meetingDocument_->changed.connect([this] { followMeetingDocument(); });
}

NoteDetailModel::~NoteDetailModel() {
  // Disconnecting comes first because the document is destroyed only after this body has run, and
  // a late signal must not reach a model that is being torn down. Unsaved edits are not handed
  // over here; that happens in disappear().
  meetingDocument_->changed.disconnect(meetingConnection_);
  if (autoSaveTask_)
    autoSaveTask_->cancel();
}

std::string NoteDetailModel::storedText() const {
  // The choice depends on whether the enhanced text is set, not on whether it has content: a set
  // but empty one gives an empty body, not the transcript.
  return note_.enhancedText ? *note_.enhancedText : note_.transcript;
}

// --- Lifecycle -------------------------------------------------------------------------------

void NoteDetailModel::appear() {
  visible_ = true;
  // The fields are filled before the document gets the note, because its binding reads editText_.
  prepareEditing();
  meetingDocument_->showNote(note_);
  prepareFollowUps();
}

void NoteDetailModel::disappear() {
  // A second call without an appear() in between stops here. flushPendingSave() leaves hasChanges_
  // set, so without this guard the same edits would be handed over twice.
  if (!visible_)
    return;
  visible_ = false;
  flushPendingSave();
  if (autoSaveTask_)
    autoSaveTask_->cancel();
}

void NoteDetailModel::setNote(const Note& note) {
  // The ids must be compared before note_ is overwritten. For the same note, the follow-ups
  // already found stay, and the edit fields are left alone, so text typed during a save survives
  // the saved note coming back.
  const bool otherNote = note.id != note_.id;
  note_ = note;
  if (visible_ && otherNote)
    prepareFollowUps();
  // The page's keyed parse: it runs again only when the content key changed.
  if (visible_)
    meetingDocument_->showNote(note_);
  announce();
}

// --- Editing and saving ----------------------------------------------------------------------

void NoteDetailModel::prepareEditing() {
  isInitialLoad_ = true;
  editTitle_ = note_.title;
  editText_ = storedText();
  // An autosave timer still waiting from before finds this false and sends nothing.
  hasChanges_ = false;
  autoSaveStatus_ = AutoSaveStatus::idle;
  // Each call gets its own number, so only the latest timer ends the loading phase. With two calls
  // 0.05 s apart, the first timer carries 1 while loadGeneration_ is 2 and returns; the second
  // ends the phase 0.1 s after its own call.
  const uint64_t load = ++loadGeneration_;
  deps_.main.postAfter(seconds(initialLoadTime), guarded(alive_, [this, load] {
                         if (load != loadGeneration_)
                           return;
                         isInitialLoad_ = false;
                         announce();
                       }));
  announce();
}

void NoteDetailModel::setEditTitle(const std::string& title) {
  if (title == editTitle_)
    return;
  editTitle_ = title;
  deps_.followUpTabs.setNote(note_.id, editTitle_);
  contentChanged();
}

void NoteDetailModel::setEditText(const std::string& text) {
  // Edits are dropped while the original is shown, so editText_ keeps the edited body that the
  // toggle returns to.
  if (text == editText_ || showingOriginal_)
    return;
  editText_ = text;
  contentChanged();
}

void NoteDetailModel::contentChanged() {
  // During the loading phase the field takes the new value, but nothing is marked unsaved and no
  // timer starts.
  if (!isInitialLoad_) {
    hasChanges_ = true;
    scheduleAutoSave();
  }
  announce();
}

void NoteDetailModel::scheduleAutoSave() {
  // Each edit cancels the previous task, including a request already sent, so the delay counts
  // from the last edit: changes at 0 s and 1.5 s lead to one save at 3.5 s. A cancelled request
  // does not clear hasChanges_, so the next save carries its edits too.
  if (autoSaveTask_)
    autoSaveTask_->cancel();
  auto task = std::make_shared<SaveTask>();
  autoSaveTask_ = task;
  task->wait = deps_.main.postAfter(seconds(autoSaveDelay), guarded(alive_, [this, task] {
                                      if (task->cancelled || !hasChanges_)
                                        return;
                                      autoSave();
                                    }));
}

std::optional<std::string> NoteDetailModel::textToSave() const {
  // A meeting note's body is never part of this request, so saving one sends only its title. An
  // empty body is left unset as well.
  if (isMeetingNote() || editText_.empty())
    return std::nullopt;
  return editText_;
}

UpdateNoteRequest NoteDetailModel::saveRequest() const {
  UpdateNoteRequest request;
  if (!editTitle_.empty())
    request.title = editTitle_;
  request.enhancedText = textToSave();
  return request;
}

void NoteDetailModel::autoSave() {
  if (!hasChanges_)
    return;
  // The running autosave is this call's task; a direct call gets one of its own.
  auto task =
      autoSaveTask_ && !autoSaveTask_->cancelled ? autoSaveTask_ : std::make_shared<SaveTask>();
  autoSaveTask_ = task;
  autoSaveStatus_ = AutoSaveStatus::saving;
  // Tells a late answer whether a newer autosave has begun. If save 1 is cancelled and save 2
  // starts, the answer to 1 sees 1 against 2 and leaves the status at saving. If no newer one has
  // begun, the numbers match and the status returns to idle.
  const uint64_t generation = ++saveGeneration_;
  announce();
  task->request = NoteSaveRequest::send(
      deps_.apiClient, deps_.notesCache, deps_.main, note_.id, saveRequest(),
      guarded(alive_,
              [this, task, generation, title = editTitle_, text = editText_](Outcome<Note> saved) {
                // The title and text captured above are the values that were sent; the fields may
                // have moved on by the time the answer arrives.
                if (saved.ok() && !task->cancelled) {
                  applySaved(saved.value(), title, text);
                  autoSaveStatus_ = AutoSaveStatus::saved;
                  deps_.main.postAfter(seconds(savedIndicatorTime), guarded(alive_, [this] {
                                         // If another save has begun within these two seconds, the
                                         // status is no longer saved and this timer must not hide
                                         // it.
                                         if (autoSaveStatus_ != AutoSaveStatus::saved)
                                           return;
                                         autoSaveStatus_ = AutoSaveStatus::idle;
                                         announce();
                                       }));
                } else if (generation == saveGeneration_) {
                  // A failed or abandoned save; a newer one that has begun keeps its own status.
                  autoSaveStatus_ = AutoSaveStatus::idle;
                }
                announce();
              }));
}

void NoteDetailModel::saveNote() {
  if (!hasChanges_)
    return;
  // This request does not belong to autoSaveTask_, so typing does not cancel it. After a success
  // with no further edits, a waiting autosave finds hasChanges_ false and does nothing; after a
  // failure the flag stays set and the edits can still be saved.
  isSaving_ = true;
  announce();
  NoteSaveRequest::send(
      deps_.apiClient, deps_.notesCache, deps_.main, note_.id, saveRequest(),
      guarded(alive_, [this, title = editTitle_, text = editText_](Outcome<Note> saved) {
        if (saved.ok()) {
          applySaved(saved.value(), title, text);
          showSavedConfirmation_ = true;
          deps_.main.postAfter(seconds(confirmationTime), guarded(alive_, [this] {
                                 showSavedConfirmation_ = false;
                                 announce();
                               }));
        } else {
          errorMessage_ = saveFailedText;
          showErrorAlert_ = true;
        }
        isSaving_ = false;
        announce();
      }));
}

void NoteDetailModel::applySaved(const Note& saved, const std::string& sentTitle,
                                 const std::string& sentText) {
  // The saved note goes to the application's list first; note_ is not changed here but when the
  // note is handed back through setNote().
  if (deps_.replaceNote)
    deps_.replaceNote(saved);
  // An edit made after the request was built is still unsaved.
  if (editTitle_ == sentTitle && editText_ == sentText)
    hasChanges_ = false;
}

void NoteDetailModel::flushPendingSave() {
  if (!hasChanges_)
    return;
  // The waiting or running autosave is stopped first, because the request built below already
  // holds the same edits.
  if (autoSaveTask_)
    autoSaveTask_->cancel();
  deps_.leaveSaves.save(note_.id, saveRequest());
}

// --- Header ----------------------------------------------------------------------------------

void NoteDetailModel::setShowingOriginal(bool original) {
  if (original == showingOriginal_)
    return;
  showingOriginal_ = original;
  announce();
}

bool NoteDetailModel::hasDistinctVersions() const {
  // Without a transcript there is nothing to compare with. Otherwise either the stored enhanced
  // text or the text being edited may differ, so the toggle can appear while typing, before any
  // save. Empty texts do not count as a version: transcript "a" with an empty enhanced text and an
  // empty body gives false.
  if (note_.transcript.empty())
    return false;
  const bool enhancedDiffers =
      note_.enhancedText && !note_.enhancedText->empty() && *note_.enhancedText != note_.transcript;
  const bool editDiffers = !editText_.empty() && editText_ != note_.transcript;
  return enhancedDiffers || editDiffers;
}

bool NoteDetailModel::showsVersionToggle() const {
  return !isMeetingNote() && hasDistinctVersions();
}

std::string NoteDetailModel::exportText() const {
  // When the document has no rendered transcript to offer, a meeting note falls through to the
  // same choice as an ordinary one.
  if (isMeetingNote())
    if (auto transcript = meetingDocument_->renderedTranscript())
      return *transcript;
  return showingOriginal_ ? note_.transcript : editText_;
}

void NoteDetailModel::copyNoteText() {
  if (deps_.pasteboard)
    deps_.pasteboard->setString(exportText());
  showCopiedConfirmation_ = true;
  // A second copy does not restart the time: the first timer ends the confirmation.
  deps_.main.postAfter(seconds(confirmationTime), guarded(alive_, [this] {
                         showCopiedConfirmation_ = false;
                         announce();
                       }));
  announce();
}

void NoteDetailModel::setShowDeleteAlert(bool show) {
  showDeleteAlert_ = show;
  announce();
}

void NoteDetailModel::deleteNote() {
  showDeleteAlert_ = false;
  announce();
  const int64_t id = note_.id;
  // The answer is moved to the main executor before the weak token is locked, so the check and the
  // state changes happen on the model's own thread. The id is captured by value, because note_ may
  // hold another note by then.
  deps_.notesService.deleteNote(id, [alive = std::weak_ptr<NoteDetailModel*>(alive_),
                                     &main = deps_.main, id](Outcome<std::monostate> result) {
    main.post([alive, id, ok = result.ok()] {
      auto self = alive.lock();
      if (!self)
        return;
      auto& me = **self;
      if (!ok) {
        me.showError(deleteFailedText);
        return;
      }
      // The note leaves the list only after the backend has confirmed the deletion. Going back is
      // the last step, because its callback may close this screen and nothing may touch the model
      // afterwards.
      if (me.deps_.removeNote)
        me.deps_.removeNote(id);
      me.back();
    });
  });
}

void NoteDetailModel::back() {
  if (onBack_)
    onBack_();
}

// --- Error alert -----------------------------------------------------------------------------

std::string NoteDetailModel::errorAlertMessage() const {
  return errorMessage_.value_or(unexpectedErrorText);
}

void NoteDetailModel::showError(std::string message) {
  errorMessage_ = std::move(message);
  showErrorAlert_ = true;
  announce();
}

void NoteDetailModel::dismissErrorAlert() {
  showErrorAlert_ = false;
  announce();
}

// --- Editor page -----------------------------------------------------------------------------

long long NoteDetailModel::wordCount(const Note& note) {
  const std::string& text = note.enhancedText ? *note.enhancedText : note.transcript;
  long long count = 0;
  bool inWord = false;
  for (char c : text) {
    // Only a space ends a word, so runs of spaces add nothing and a line break does not separate:
    // "one  two" gives 2, and "one\ntwo three" also gives 2.
    if (c == ' ') {
      inWord = false;
    } else if (!inWord) {
      inWord = true;
      ++count;
    }
  }
  return count;
}

namespace {

// Whitespace-separated pieces holding more than ASCII punctuation: a list's "-" is no word.
long long shownWords(const std::string& text) {
  long long count = 0;
  bool inPiece = false, counted = false;
  // The bytes are read as unsigned because std::isalnum is undefined for negative values, and so
  // that UTF-8 bytes of non-ASCII letters compare as 0x80 or above.
  for (unsigned char c : text) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      inPiece = false;
      continue;
    }
    if (!inPiece)
      counted = false;
    inPiece = true;
    // A piece counts once, at its first letter, digit or non-ASCII byte. In "- Call Bob" the dash
    // never qualifies, while "Call" and "Bob" each do, giving 2; "don't" gives 1, since counted
    // stays set until the next piece starts.
    if (!counted && (c >= 0x80 || std::isalnum(c))) {
      counted = true;
      ++count;
    }
  }
  return count;
}

} // namespace

long long NoteDetailModel::meetingWordCount(const MeetingNoteDocument::Parts& parts,
                                            MeetingDocumentMode mode) {
  // The page shows the summary and the spoken words; times, marks and names are no words.
  long long count = parts.summary ? shownWords(*parts.summary) : 0;
  for (const auto& paragraph : mode == MeetingDocumentMode::full ? parts.full : parts.clean)
    count += shownWords(paragraph.text);
  return count;
}

std::string NoteDetailModel::createdText(const Note& note) {
  return createdText(note, std::chrono::system_clock::now(), "");
}

std::string NoteDetailModel::createdText(const Note& note, WallTime now,
                                         const std::string& timeZone) {
  auto instant = parseInternetDateTime(note.createdAt);
  // A creation date that cannot be parsed is shown as it was received rather than left out.
  if (!instant)
    return note.createdAt;
  return formatDateTime(wallTimeFromSeconds(*instant), now, timeZone);
}

bool NoteDetailModel::showsSource(const Note& note) {
  return note.sourceApp && !UnicodeText::trimmedWhitespaceAndNewlines(*note.sourceApp).empty();
}

std::vector<std::string> NoteDetailModel::metadataItems() const {
  std::vector<std::string> items;
  if (showsSource(note_))
    items.push_back(note_.sourceDisplayName());
  items.push_back(createdText(note_));
  if (note_.durationSeconds)
    items.push_back(formatDuration(*note_.durationSeconds));
  // The longest 64-bit number takes 20 characters, so with " words" and the terminator at most 27
  // bytes are needed.
  char words[48];
  long long count = 0;
  if (isMeetingNote()) {
    // When the document model holds no parts yet, they are computed here on the calling thread, so
    // the row shows a count without waiting. Both branches count the stored note, not the unsaved
    // edits.
    const auto& parsed = meetingParts();
    count = meetingWordCount(
        parsed ? *parsed : MeetingNoteDocument::parts(note_.transcript, note_.enhancedText),
        meetingMode());
  } else {
    count = wordCount(note_);
  }
  std::snprintf(words, sizeof words, "%lld words", count);
  items.push_back(words);
  return items;
}

// --- Meeting document ------------------------------------------------------------------------

std::string NoteDetailModel::meetingContentKey(const Note& note) {
  return MeetingDocumentModel::contentKey(note); // the key of the page's parse
}

void NoteDetailModel::followMeetingDocument() {
  // A saved rename reaches the application's notes list, which the page follows: the note
  // shown here is that saved one from then on (word count, follow-ups, wording check).
  const Note& followed = meetingDocument_->note();
  // The id check keeps a signal from a document that still holds the previous note from switching
  // the screen back to it.
  if (followed.id == note_.id && !(followed == note_))
    note_ = followed;
  announce();
}

// --- Follow-ups ------------------------------------------------------------------------------

void NoteDetailModel::prepareFollowUps() {
  // The list must be emptied before the search below, which stops when it finds actions already
  // present.
  meetingActions_.clear();
  deps_.followUpTabs.setNote(note_.id, note_.title);
  announce();
  autoFindFollowUps();
}

void NoteDetailModel::autoFindFollowUps() {
  if (!isMeetingNote() || note_.id <= 0 || !meetingActions_.empty() || isExtractingActions_)
    return;
  const std::string text = storedText();
  if (UnicodeText::trimmedWhitespaceAndNewlines(text).empty())
    return;
  // The key is made from the note and its text. A search recorded as having found nothing is not
  // repeated each time the note is opened.
  const auto key = MeetingActionExtractor::cacheKey(note_.id, text);
  if (MeetingActionExtractor::emptyResultKeys(deps_.defaults).count(key)) {
    meetingActions_.clear();
    announce();
    return;
  }
  runExtraction(true, text);
}

void NoteDetailModel::findFollowUps() {
  // A search the user asks for skips the other conditions of the automatic one: it also runs for
  // ordinary notes and does not look at the recorded empty results here.
  if (isExtractingActions_)
    return;
  runExtraction(false, storedText());
}

void NoteDetailModel::runExtraction(bool automatic, const std::string& text) {
  // Set before the search starts, so that even an immediate answer finds the flag set and clears
  // it for good.
  isExtractingActions_ = true;
  announce();
  MeetingActionExtractor::extract(
      note_.id, text, deps_.actionsService, deps_.main, deps_.defaults,
      guarded(alive_, [this, automatic, text](Outcome<std::vector<MeetingAction>> found) {
        isExtractingActions_ = false;
        if (found.ok()) {
          meetingActions_ = found.value();
          // A search asked for ends with something said, even when it found nothing.
          if (!automatic && meetingActions_.empty()) {
            // A short note is not read for follow-ups at all: say that rather than "none".
            const bool tooShort =
                Graphemes::count(UnicodeText::trimmedWhitespaceAndNewlines(text)) <
                MeetingActionExtractor::minimumExtractLength;
            // The length is measured on the text that was searched, captured by value, not on what
            // the note holds now. It counts visible characters after trimming, so "  hi  " has
            // length 2.
            errorMessage_ = tooShort ? tooShortForFollowUpsText : noFollowUpsText;
            showErrorAlert_ = true;
          }
        } else {
          const std::string why = APIClient::describe(found.error());
          Log::line("NoteDetail", std::string(automatic ? "automatic action extraction failed: "
                                                        : "action extraction failed: ") +
                                      why);
          // A failed automatic search is only logged; the alert is kept for searches the user
          // started.
          if (!automatic) {
            errorMessage_ = why;
            showErrorAlert_ = true;
          }
        }
        announce();
      }));
}

std::optional<std::string> NoteDetailModel::openedFollowUp() const {
  return deps_.followUpTabs.selected.get();
}

void NoteDetailModel::setOpenedFollowUp(const std::optional<std::string>& key) {
  if (key) {
    for (const auto& action : meetingActions_) {
      // A follow-up is identified by its title and quote joined without a separator: title "Send
      // deck" and quote "by Friday" give "Send deckby Friday". The first match is opened. A key
      // that matches nothing clears the selection, just as no key does.
      if (action.title + action.quote == *key) {
        deps_.followUpTabs.open(action);
        announce();
        return;
      }
    }
  }
  deps_.followUpTabs.selected.set(std::nullopt);
  announce();
}

void NoteDetailModel::closeFollowUp() {
  deps_.followUpTabs.selected.set(std::nullopt);
  announce();
}

void NoteDetailModel::openConnectedApps() {
  if (deps_.openConnectedApps)
    deps_.openConnectedApps();
}

// --- Sheets ----------------------------------------------------------------------------------

void NoteDetailModel::showProjectReview() {
  setShowAgentHandoff(true);
}

void NoteDetailModel::setShowAgentHandoff(bool show) {
  showAgentHandoff_ = show;
  announce();
}

void NoteDetailModel::showCalendarEvents(std::vector<ExtractedCalendarEvent> events) {
  detectedCalendarEvents_ = std::move(events);
  showCalendarSheet_ = true;
  announce();
}

bool NoteDetailModel::offersCalendarEvents() const {
  // Both are needed: a search function supplied by the application and the plug-in setting
  // switched on.
  return deps_.extractCalendarEvents && deps_.defaults.boolValue("calendarPluginEnabled");
}

void NoteDetailModel::findCalendarEvents() {
  if (!offersCalendarEvents())
    return;
  // Events found earlier reopen the sheet without a second search.
  if (!detectedCalendarEvents_.empty())
    return setShowCalendarSheet(true);
  if (isExtractingEvents_)
    return;
  isExtractingEvents_ = true;
  announce();
  Executor& main = deps_.main;
  auto answered = guarded(alive_, [this](Outcome<std::vector<ExtractedCalendarEvent>> found) {
    // Cleared before the outcome is looked at, so a new search is possible after a failure too.
    // Each of the three outcomes ends in a call that announces the change.
    isExtractingEvents_ = false;
    if (!found.ok())
      return showError(APIClient::describe(found.error()));
    if (found.value().empty())
      return showError(noEventsText);
    showCalendarEvents(found.value());
  });
  // The answer may come on the backend's thread; the state changes on the main one.
  // What the screen shows, unsaved edits included.
  const std::string text = editText_.empty() ? storedText() : editText_;
  // The callback captures the executor itself and not the model, since it may run on another
  // thread after the model is gone. The model's existence is checked only inside the posted work.
  deps_.extractCalendarEvents(text, [&main, answered](auto found) {
    main.post([answered, found = std::move(found)]() mutable { answered(std::move(found)); });
  });
}

void NoteDetailModel::setShowCalendarSheet(bool show) {
  showCalendarSheet_ = show;
  announce();
}

// --- Wording check ---------------------------------------------------------------------------

void NoteDetailModel::toggleWordingReview() {
  // The findings are computed only on opening, from the stored text and the dictionary as it is
  // now, so words accepted since the last check are taken into account. Closing leaves the list as
  // it is.
  if (!showWordingReview_) {
    const auto words =
        deps_.defaults.stringList(customDictionaryKey).value_or(std::vector<std::string>{});
    const auto rules = PersonalCorrections::load(deps_.defaults);
    SpellChecker* checker = deps_.spellChecker ? deps_.spellChecker() : nullptr;
    if (checker) {
      wordingFindings_ =
          TranscriptReview::findings(storedText(), words, rules, wordingFindingLimit, *checker);
    } else {
      Log::line("NoteDetail", "no spelling dictionary is installed; the wording check is empty");
      wordingFindings_.clear();
    }
  }
  showWordingReview_ = !showWordingReview_;
  // An opened follow-up is deselected whether the check is being opened or closed.
  deps_.followUpTabs.selected.set(std::nullopt);
  announce();
}

void NoteDetailModel::closeWordingReview() {
  showWordingReview_ = false;
  announce();
}

void NoteDetailModel::markWordCorrect(const TranscriptReview::Finding& finding) {
  auto words = deps_.defaults.stringList(customDictionaryKey).value_or(std::vector<std::string>{});
  if (std::find(words.begin(), words.end(), finding.word) == words.end())
    words.push_back(finding.word);
  deps_.defaults.set(customDictionaryKey, words);
  // Erasing shifts later elements into earlier slots, so a reference into the list could change
  // its word midway. With findings A, B, A and the first one passed in, B moves into its slot and
  // the last A would then be compared with B and stay. The copy keeps comparing with A and removes
  // both.
  const std::string word = finding.word; // `finding` may be an element of the list
  std::erase_if(wordingFindings_, [&](const auto& f) { return f.word == word; });
  announce();
}

} // namespace orv
