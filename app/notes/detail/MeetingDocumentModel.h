#pragma once

#include "app/backend/Note.h"
#include "app/meetings/MeetingNoteDocument.h"
#include "app/notes/MeetingDocumentMode.h"
#include "base/Binding.h"
#include "base/Executor.h"
#include "base/Signal.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

class APIClient;
class AppState;
class NotesCacheManager;

// The meeting page's state for the note the detail shows: the parsed parts, the transcript mode,
// the note the mode was chosen for and the label being renamed; and the two kinds of work on
// it, the parse of the note (on the background executor, applied on the main one only while it
// is the newest) and the rename of a speaker, saved with a PUT of the note's new text.
//
// Renames of one note are saved one after another: a rename's save waits for the previous one.
// A failed save rolls back (parts and the detail's edit text together) only when the parts on
// screen are still the ones that rename installed; a rename already followed by another hands
// its roll-back point to it, since the later text holds both names. Main thread only; saves
// outlive the model and still reach the notes list.
class MeetingDocumentModel {
public:
  struct Dependencies {
    APIClient& apiClient;
    NotesCacheManager& notesCache;
    AppState& appState;
    Executor& main;
    Executor& background; // where the note is parsed
    // The detail's body text being edited, which a rename rewrites.
    Binding<std::string> editText;
    // The detail's error alert ("Something went wrong" with this message).
    std::function<void(const std::string&)> showError;
  };
  using Side = MeetingParagraph::Side;

  static constexpr const char* renameFailedMessage =
      "Couldn't save the new name. Check your connection and try again.";

  explicit MeetingDocumentModel(Dependencies deps);
  ~MeetingDocumentModel();
  MeetingDocumentModel(const MeetingDocumentModel&) = delete;
  MeetingDocumentModel& operator=(const MeetingDocumentModel&) = delete;

  const Note& note() const { return note_; }
  const std::optional<MeetingNoteDocument::Parts>& meetingParts() const { return meetingParts_; }
  MeetingDocumentMode meetingMode() const { return meetingMode_; }
  std::optional<int64_t> meetingModeChosenFor() const { return meetingModeChosenFor_; }
  const std::optional<std::string>& speakerEditKey() const { return speakerEditKey_; }
  bool isParsing() const { return parsing_; }
  bool isSavingRename() const;

  // Choosing the mode shown changes nothing.
  void setMeetingMode(MeetingDocumentMode mode);
  void setSpeakerEditKey(std::optional<std::string> key);

  // The note shown, first or again (after a save, an edit, a rename): parsed anew when its
  // content key changed, the parse still running dropped. A note that is no meeting
  // transcript has no parts. Notes of the application's list with this id are followed too.
  void showNote(const Note& note);
  // A parse of `noteId` arrives: the mode stays for the same note and is clean for another.
  void installParts(int64_t noteId, MeetingNoteDocument::Parts parts);

  // The page's rename action: shows the new name at once and saves the note's new text.
  void renameMeetingSpeaker(Side side, const std::string& name);

  // The transcript of the mode shown as text; nothing before the first parse.
  std::optional<std::string> renderedTranscript() const;

  // Changes when the parse must run again: id, character counts of the transcript and the
  // enhanced text (-1 when absent) and the update time.
  static std::string contentKey(const Note& note);

  // Any change of the state above.
  Signal<> changed;

private:
  struct RenameQueue;
  void parse(const Note& note);
  void followAppState();

  Dependencies deps_;
  Note note_;
  bool hasNote_ = false;
  std::optional<std::string> parsedKey_; // the content key of the parse started last
  bool parsing_ = false;
  bool parseDeferred_ = false; // a parse result dropped while a rename was being saved
  uint64_t parseGeneration_ = 0;
  std::optional<MeetingNoteDocument::Parts> meetingParts_;
  MeetingDocumentMode meetingMode_ = MeetingDocumentMode::clean;
  std::optional<int64_t> meetingModeChosenFor_;
  std::optional<std::string> speakerEditKey_;
  std::shared_ptr<RenameQueue> renames_;
  std::shared_ptr<MeetingDocumentModel*> alive_;
  int appStateToken_ = 0;
};

} // namespace orv
