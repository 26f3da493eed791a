#pragma once

#include "app/backend/ExtractedCalendarEvent.h"
#include "app/backend/Note.h"
#include "app/backend/UpdateNoteRequest.h"
#include "app/dictation/corrections/TranscriptReview.h"
#include "app/dictation/destination/MeetingAction.h"
#include "app/meetings/MeetingNoteDocument.h"
#include "app/notes/detail/MeetingDocumentModel.h"
#include "base/Executor.h"
#include "base/Outcome.h"
#include "base/Signal.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class APIClient;
class ActionsService;
class AppState;
class FollowUpTabsModel;
class NoteLeaveSaves;
class NotesCacheManager;
class NotesService;
class Pasteboard;
class SettingsStore;
class SpellChecker;

// The state and work of the screen that shows one note: the edited title and body with their
// 2 s autosave and the manual save, copying, deleting, the version toggle, the meeting
// document's parse, the follow-up searches and tabs, the wording check and which sheet or
// alert is up. Main thread only; every change is announced through `changed`. The view draws
// it and forwards the user's input; the model never touches a widget.
class NoteDetailModel {
public:
  enum class AutoSaveStatus { idle, saving, saved };
  using MeetingDocumentMode = orv::MeetingDocumentMode;

  struct Dependencies {
    APIClient& apiClient; // the notes service's client
    NotesService& notesService;
    ActionsService& actionsService;
    NotesCacheManager& notesCache;
    AppState& appState;      // the notes list a speaker rename saves into; the signed-in user
    SettingsStore& defaults; // "customDictionary", the corrections, the legacy action cache
    FollowUpTabsModel& followUpTabs;
    NoteLeaveSaves& leaveSaves; // owned by the container: saves that outlive the screen
    Executor& main;             // timers and every completion land here
    Executor& background;       // the meeting document's parse
    Pasteboard* pasteboard = nullptr;
    // The spell checker of the wording check; none when no dictionary is installed.
    std::function<SpellChecker*()> spellChecker;
    std::function<void(const Note&)> replaceNote; // AppState.replaceNote
    std::function<void(int64_t)> removeNote;      // AppState.removeNote
    std::function<void()> openConnectedApps;      // selects the connected-apps page
    // Asks for calendar access, then finds the calendar events in a text; none: not offered.
    std::function<void(const std::string& text,
                       std::function<void(Outcome<std::vector<ExtractedCalendarEvent>>)> done)>
        extractCalendarEvents;
  };

  static constexpr double autoSaveDelay = 2;
  static constexpr double savedIndicatorTime = 2;
  static constexpr double confirmationTime = 1.5;
  static constexpr double initialLoadTime = 0.1;
  static constexpr size_t wordingFindingLimit = 12;
  static constexpr const char* saveFailedText =
      "Couldn't save your note. Check your internet connection and try again.";
  static constexpr const char* deleteFailedText =
      "Couldn't delete this note. Please check your connection and try again.";
  static constexpr const char* pdfFailedText = "Couldn't build a PDF for this note.";
  static constexpr const char* unexpectedErrorText =
      "An unexpected error occurred. Please try again.";
  static constexpr const char* customDictionaryKey = "customDictionary";

  NoteDetailModel(Note note, std::function<void()> onBack, Dependencies deps);
  ~NoteDetailModel();
  NoteDetailModel(const NoteDetailModel&) = delete;
  NoteDetailModel& operator=(const NoteDetailModel&) = delete;

  Signal<> changed;

  // --- Lifecycle ---------------------------------------------------------------------------
  // The screen is shown: fills the fields from the note, starts the two keyed tasks.
  void appear();
  // The screen goes: unsaved edits go to the container's leave saves; the tasks stop.
  void disappear();
  // The library hands the note again (after a save it holds the saved one). Another content
  // key parses the meeting document again; another id restarts the per-note task.
  void setNote(const Note& note);
  const Note& note() const { return note_; }

  // --- Editing and saving ------------------------------------------------------------------
  void prepareEditing();
  void setEditTitle(const std::string& title);
  void setEditText(const std::string& text);
  const std::string& editTitle() const { return editTitle_; }
  const std::string& editText() const { return editText_; }
  bool hasChanges() const { return hasChanges_; }
  bool isInitialLoad() const { return isInitialLoad_; }
  bool isSaving() const { return isSaving_; }
  bool showSavedConfirmation() const { return showSavedConfirmation_; }
  AutoSaveStatus autoSaveStatus() const { return autoSaveStatus_; }
  void autoSave(); // the silent save
  void saveNote(); // the Save button: reports a failure in the error alert
  void flushPendingSave();
  // The body sent on save: `editText` for an ordinary note when not empty.
  std::optional<std::string> textToSave() const;
  UpdateNoteRequest saveRequest() const;

  // --- Header ------------------------------------------------------------------------------
  bool showingOriginal() const { return showingOriginal_; }
  void setShowingOriginal(bool original);
  bool hasDistinctVersions() const;
  // The toggle between the edited text and the transcript is offered.
  bool showsVersionToggle() const;
  // What copy and share use (the meeting document, the transcript or the edited text).
  std::string exportText() const;
  void copyNoteText();
  bool showCopiedConfirmation() const { return showCopiedConfirmation_; }
  bool showDeleteAlert() const { return showDeleteAlert_; }
  void setShowDeleteAlert(bool show);
  void deleteNote(); // the alert's "Delete"
  void back();

  // --- Error alert -------------------------------------------------------------------------
  bool showErrorAlert() const { return showErrorAlert_; }
  const std::optional<std::string>& errorMessage() const { return errorMessage_; }
  std::string errorAlertMessage() const; // the message, or the general text
  void showError(std::string message);
  void dismissErrorAlert();

  // --- Editor page -------------------------------------------------------------------------
  // "%lld words" of the stored note, split at U+0020 only.
  static long long wordCount(const Note& note);
  // A meeting note's words as its page shows them: the summary and the transcript of the
  // mode shown, without times, speaker names or marks.
  static long long meetingWordCount(const MeetingNoteDocument::Parts& parts,
                                    MeetingDocumentMode mode);
  // The date of the metadata row: en_NZ pattern in the current zone, else the raw text.
  static std::string createdText(const Note& note);
  static std::string createdText(const Note& note, WallTime now, const std::string& timeZone);
  // The metadata row's items in order (source name when shown, date, duration, word count).
  std::vector<std::string> metadataItems() const;
  // Whether the row starts with the source: a source name that is not blank once white space
  // and line breaks are trimmed (a source known only by its bundle id is not shown).
  static bool showsSource(const Note& note);

  // --- Meeting document --------------------------------------------------------------------
  bool isMeetingNote() const { return note_.isMeetingTranscript(); }
  static std::string meetingContentKey(const Note& note);
  // The meeting page's state: the parsed parts, the mode shown, the label being renamed. It
  // parses the note this screen shows and rewrites `editText` when a speaker is renamed.
  MeetingDocumentModel& meetingDocument() { return *meetingDocument_; }
  const std::optional<MeetingNoteDocument::Parts>& meetingParts() const {
    return meetingDocument_->meetingParts();
  }
  MeetingDocumentMode meetingMode() const { return meetingDocument_->meetingMode(); }
  void setMeetingMode(MeetingDocumentMode mode) { meetingDocument_->setMeetingMode(mode); }
  AppState& appState() { return deps_.appState; }

  // --- Follow-ups --------------------------------------------------------------------------
  void prepareFollowUps();
  void autoFindFollowUps();
  void findFollowUps();
  const std::vector<MeetingAction>& meetingActions() const { return meetingActions_; }
  bool isExtractingActions() const { return isExtractingActions_; }
  std::optional<std::string> openedFollowUp() const;
  void setOpenedFollowUp(const std::optional<std::string>& key);
  void closeFollowUp();
  void openConnectedApps();

  // --- Sheets ------------------------------------------------------------------------------
  void showProjectReview();
  bool showAgentHandoff() const { return showAgentHandoff_; }
  void setShowAgentHandoff(bool show);
  // Events found in the note: shown in the calendar sheet.
  void showCalendarEvents(std::vector<ExtractedCalendarEvent> events);
  // The toolbar's calendar button, offered while the calendar plug-in is on: the sheet of the
  // events found before, else a search of the note's text whose events open the sheet; finding
  // none is said in the error alert.
  bool offersCalendarEvents() const;
  void findCalendarEvents();
  bool isExtractingEvents() const { return isExtractingEvents_; }
  static constexpr const char* noEventsText = "No calendar events were found in this note.";
  static constexpr const char* noFollowUpsText = "No follow-ups were found in this note.";
  static constexpr const char* tooShortForFollowUpsText =
      "This note is too short to look for follow-ups in.";
  bool showCalendarSheet() const { return showCalendarSheet_; }
  void setShowCalendarSheet(bool show);
  const std::vector<ExtractedCalendarEvent>& detectedCalendarEvents() const {
    return detectedCalendarEvents_;
  }

  // --- Wording check -----------------------------------------------------------------------
  void toggleWordingReview();
  void closeWordingReview();
  void markWordCorrect(const TranscriptReview::Finding& finding);
  bool showWordingReview() const { return showWordingReview_; }
  const std::vector<TranscriptReview::Finding>& wordingFindings() const { return wordingFindings_; }

private:
  struct SaveTask; // one pending autosave: its wait and its request
  std::string storedText() const;
  void contentChanged();
  void scheduleAutoSave();
  void followMeetingDocument();
  void runExtraction(bool automatic, const std::string& text);
  void applySaved(const Note& saved, const std::string& sentTitle, const std::string& sentText);
  void announce() { changed.notify(); }
  // Runs `work` on the main executor while this model is alive.
  std::function<void(std::function<void()>)> onMain();

  Note note_;
  std::function<void()> onBack_;
  Dependencies deps_;
  std::shared_ptr<NoteDetailModel*> alive_;

  std::string editTitle_, editText_;
  bool hasChanges_ = false;
  bool isSaving_ = false;
  bool showSavedConfirmation_ = false;
  bool showDeleteAlert_ = false;
  bool showCopiedConfirmation_ = false;
  bool showingOriginal_ = false;
  std::shared_ptr<SaveTask> autoSaveTask_;
  uint64_t saveGeneration_ = 0; // the latest autosave that reached the backend
  AutoSaveStatus autoSaveStatus_ = AutoSaveStatus::idle;
  bool isInitialLoad_ = true;
  uint64_t loadGeneration_ = 0;
  std::optional<std::string> errorMessage_;
  bool showErrorAlert_ = false;
  bool showAgentHandoff_ = false;
  std::vector<MeetingAction> meetingActions_;
  bool isExtractingActions_ = false;
  uint64_t followUpTask_ = 0; // the per-note task's generation
  bool showWordingReview_ = false;
  std::vector<TranscriptReview::Finding> wordingFindings_;
  bool showCalendarSheet_ = false;
  std::vector<ExtractedCalendarEvent> detectedCalendarEvents_;
  bool isExtractingEvents_ = false;
  bool visible_ = false;
  // Declared last: its rename may write `editText_` and call back into this model.
  std::unique_ptr<MeetingDocumentModel> meetingDocument_;
  Signal<>::Connection meetingConnection_ = 0;
};

} // namespace orv
