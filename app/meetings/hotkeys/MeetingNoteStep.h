#pragma once

#include "app/meetings/MeetingCleanupOutcome.h"
#include "app/meetings/MeetingFinishCard.h"
#include "app/meetings/hotkeys/MeetingNoteInput.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/Outcome.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orv {

class APIClient;
class MeetingTranscriptCleaning;
class NotesCacheManager;
class NotificationCenter;
class Pasteboard;
class SettingsStore;
struct Note;

// The note of a stopped meeting: the transcript files beside the microphone track, the
// on-device clean-up within its budget, the note body on the pasteboard, the finish card, the
// save as a "meeting" note, the retitling from a live session and the final outcome.
// Main thread only; must outlive the runs it started.
class MeetingNoteStep {
public:
  using Finished = std::function<void(Outcome<std::monostate>)>;
  using Cleaner = std::shared_ptr<MeetingTranscriptCleaning>;
  using Names = std::map<std::string, std::string>;

  struct Environment {
    APIClient& api;
    NotesCacheManager& cache;
    SettingsStore& settings; // the summary backlog
    NotificationCenter& notifications;
    Pasteboard* pasteboard; // none: the body is not copied
    Executor& main;         // also runs the clean-up's and the session wait's timers
    const Clock& clock;
    // The on-device cleaner, or none when no local model is ready.
    std::function<void(std::function<void(Cleaner)>)> makeCleaner;
    std::function<std::string()> userFirstName;
    std::function<void(const std::string&)> trace;
    std::function<void(const std::string& title, const std::string& body)> notifyMeeting;
    std::function<void(const std::string& title, const std::string& detail)> showMessage;
    std::function<void()> endRecordingSession;
    std::function<void(const MeetingFinishCard&)> showSavingCard; // the prompt's saving card
    std::function<void(const MeetingFinishCard&)> showFinishCard; // the coordinator's saved card
    // A meeting whose note could not be saved; none: as a message.
    std::function<void(const std::string& title, const std::string& detail)> showWithoutNote = {};
  };

  // What the clean-up leaves for the note.
  struct Composition {
    std::string body;
    std::optional<std::string> summary;
    std::vector<std::string> points;
    Names speakerNames;
    bool summaryComplete = false;
    bool operator==(const Composition&) const = default;
  };

  static constexpr double cleanupBudget = 14;

  explicit MeetingNoteStep(Environment environment);
  ~MeetingNoteStep();
  MeetingNoteStep(const MeetingNoteStep&) = delete;
  MeetingNoteStep& operator=(const MeetingNoteStep&) = delete;

  // Fails only when the transcript file cannot be written; every other failure is shown here.
  void run(MeetingNoteInput input, Finished finished);

  // The file beside the microphone track: its name without extension, ".", `extension`.
  static std::filesystem::path siblingFile(const std::filesystem::path& micURL,
                                           std::string_view extension);
  static Composition compose(std::string_view transcript,
                             const std::optional<MeetingCleanupOutcome>& outcome);
  static std::string durationText(double seconds);
  static std::string silentDetail(double seconds);
  static std::vector<MeetingFinishCard::Person> people(const std::string& ownerFallback,
                                                       const std::vector<std::string>& others,
                                                       const Names& speakerNames);
  // "Meeting " and the date (medium) and time (short) in the current locale and zone.
  static std::string cardTitle(WallTime now);
  // When the meeting began: its length before the microphone track was last written (as the
  // meeting ended), else before `now`. A meeting finished at a later start keeps its own time.
  static WallTime meetingStart(const MeetingCaptureService::Recording& recording, WallTime now);

private:
  struct Run;
  void startCleanup(const std::shared_ptr<Run>& run, Cleaner cleaner);
  void cleaned(const std::shared_ptr<Run>& run, std::optional<MeetingCleanupOutcome> outcome);
  void save(const std::shared_ptr<Run>& run);
  void saveFailed(const std::shared_ptr<Run>& run);
  void saved(const std::shared_ptr<Run>& run, const Note& note);
  void retitle(const std::shared_ptr<Run>& run, int64_t noteId);
  void finish(const std::shared_ptr<Run>& run, int64_t noteId);
  void trace(const std::string& line) const;

  Environment env_;
  std::shared_ptr<MeetingNoteStep*> self_;
};

} // namespace orv
