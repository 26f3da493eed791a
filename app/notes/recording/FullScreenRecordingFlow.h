#pragma once

#include "app/backend/ExtractedCalendarEvent.h"
#include "app/backend/Note.h"
#include "app/backend/NoteSourceContext.h"
#include "app/backend/PocketType.h"
#include "app/backend/User.h"
#include "app/dictation/take/TranscriptionResult.h"
#include "app/notes/recording/FormatAction.h"
#include "app/notes/recording/RecordingReformatter.h"
#include "app/notes/recording/RecordingState.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/Outcome.h"
#include "base/OwnerToken.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class APIClient;
class NotesCacheManager;
class Pasteboard;
class SettingsStore;
class VoiceService;

// The logic behind the full-screen recording screen: records the microphone, transcribes the
// recording when the user stops, keeps the editable title and text, finds calendar events and
// saves the result as a note. Everything runs on the main executor; each wait (recorder,
// transcription, calendar, backend) resumes there. Work still running when the flow goes away
// is dropped when it returns, except that a finished transcription still deletes its file.
//
// A failed save keeps the screen and its recording (the error goes to `saveFailure`); a failed
// transcription keeps its file so that it can be transcribed again, until a new recording
// starts or the screen closes.
class FullScreenRecordingFlow {
public:
  struct RecordingResult {
    std::vector<uint8_t> data;
    std::filesystem::path fileURL;
    float peakPower = -160.0f;
  };

  // The dictation recorder as the flow uses it.
  class Recorder {
  public:
    virtual ~Recorder() = default;
    // `done` gets nothing when capture runs, or the reason's text.
    virtual void startRecording(std::function<void(std::optional<std::string> failure)> done) = 0;
    virtual void stopRecording(std::function<void(std::optional<RecordingResult>)> done) = 0;
    virtual void cancelRecording() = 0;
    // Removes the recording file `file` (errors ignored).
    virtual void deleteRecordingFile(const std::filesystem::path& file) = 0;
    virtual double recordingTime() const = 0;
    virtual float audioLevel() const = 0;
    virtual bool microphonePermission() const = 0;
    virtual int subscribeMaxDuration(std::function<void()> reached) = 0;
    virtual void unsubscribeMaxDuration(int token) = 0;
    // The next recording is written into `file`; without it, where the recorder chooses.
    virtual void recordNextInto(const std::filesystem::path& file) { (void)file; }
    // `failed` runs on the main executor when the recording's file first fails a write; none
    // stops it.
    virtual void observeWriteFailure(std::function<void(const std::string& error)> failed) {
      (void)failed;
    }
  };

  // The transcription manager as the flow uses it: the recording file is transcribed and tidied.
  class Transcriber {
  public:
    virtual ~Transcriber() = default;
    virtual void prepareLiveTranscription() = 0;
    // The live text while capture runs, and its end.
    virtual void startLivePreview() = 0;
    virtual void stopLivePreview() = 0;
    virtual void transcribe(const RecordingResult& recording,
                            std::function<void(Outcome<TranscriptionResult>)> done) = 0;
    virtual std::string liveTranscript() const = 0;
    // `changed` runs on the main executor after the live text changes.
    virtual int observeLiveTranscript(std::function<void()> changed) = 0;
    virtual void stopObservingLiveTranscript(int token) = 0;
  };

  // Calendar access and the backend's search for events in a text.
  class Calendar {
  public:
    virtual ~Calendar() = default;
    virtual bool hasFullAccess() const = 0;
    virtual void requestAccess(std::function<void(bool granted)> done) = 0;
    // `done` may run on any thread.
    virtual void
    extractEvents(const std::string& text,
                  std::function<void(Outcome<std::vector<ExtractedCalendarEvent>>)> done) = 0;
  };

  struct Environment {
    std::shared_ptr<Recorder> recorder;
    std::shared_ptr<Transcriber> transcriber;
    std::shared_ptr<Calendar> calendar;
    APIClient& api;
    NotesCacheManager& cache;
    std::function<std::optional<User>()> signedInUser; // the application state's user
    Pasteboard& pasteboard;
    SettingsStore& settings;
    Clock& clock;
    Executor& main;
    std::optional<std::string> bundleIdentifier; // the application's own
    // Where the flow's lines go, each exactly as written; standard output when empty.
    std::function<void(const std::string& line)> log;
    // The backend's enhancement, for re-formatting the finished recording; without it the
    // done face offers no "Customise".
    VoiceService* voice = nullptr;
    // Where each recording is kept, marked, from its start until its note is saved or the user
    // discards it (UnfinishedRecordingStore); empty: the audio is held in memory only.
    std::filesystem::path unfinishedRoot;
  };

  // A failure of something the user asked for on the finished face, shown until dismissed.
  struct ActionFailure {
    std::string heading;
    std::string text;
    bool operator==(const ActionFailure&) const = default;
  };

  static constexpr double pollingInterval = 1.0 / 30;
  static constexpr double copiedSeconds = 2;

  // Starts the 30 Hz polling of the recorder and listens for its maximum-duration signal.
  FullScreenRecordingFlow(Environment environment, PocketType pocketType,
                          std::function<void()> onDismiss,
                          std::function<void(const Note&)> onSaveNote);
  ~FullScreenRecordingFlow();
  FullScreenRecordingFlow(const FullScreenRecordingFlow&) = delete;
  FullScreenRecordingFlow& operator=(const FullScreenRecordingFlow&) = delete;

  // Observers run on the main executor after any of the state below changes.
  int observe(std::function<void()> observer);
  void stopObserving(int token);

  // The screen appeared: the entrance runs and a recording starts (or the kept one given to
  // `makeNoteFromKept` is transcribed).
  void appear();
  // Before the screen appears: it makes the note of a recording an earlier run kept in `folder`
  // instead of recording, its audio transcribed as a stop's is; saving it releases the folder.
  void makeNoteFromKept(std::filesystem::path folder, std::filesystem::path audio, double seconds);
  void pollRecorder();
  void startRecording();
  void restartRecording();
  void stopRecording();
  void stopOnMaxDuration();
  // Transcribes the recording kept after a failed transcription again.
  void retryTranscription();
  void cancelAndDismiss();
  void dismissFromBackdrop();
  // The error face's "Close": drops a kept recording, then closes.
  void closeFromErrorFace();
  // The done face's close button: closes; the recording stays unsaved.
  void closeFromDoneFace();

  void applyTranscription(const TranscriptionResult& result);
  static std::string describeError(const std::exception_ptr& error);

  void loadEditableText(const std::string& transcript, const std::optional<std::string>& enhanced,
                        const std::optional<std::string>& title);
  void toggleOriginalTranscript();
  void wrapText(const std::string& marker);
  void applyFormat(FormatAction action);
  void copyText();
  void calendarAction();
  void extractCalendarEvents(const std::string& text);
  // Saves the done state's transcript with the title and text as they are now; a blank title
  // becomes `defaultTitle` of the transcript.
  void save();
  // The title of a recording saved without one: its first six words joined by single spaces.
  static std::string defaultTitle(const std::string& text);
  void saveNote(const std::string& transcript, const std::string& title, const std::string& text);
  void dismissSaveFailure();
  void dismissActionFailure();

  // The application quits: the recording is stopped, transcribed and saved as a note the way
  // its own stop and Save do, whatever face it is on now.
  void saveBeforeQuit();
  // A recording is held that is not saved yet (and no save has failed): what the quit waits for.
  bool holdsUnsavedRecording() const;

  // The done face's "Customise": prepares the offered output types and shows the customise
  // sheet; nothing while a re-formatting runs.
  void customise();
  // The customise sheet's close button and its backdrop.
  void dismissCustomiseSheet();

  void setEditableText(std::string text);
  void setEditableTitle(std::string title);
  void setShowCalendarSheet(bool shown);

  PocketType pocketType() const { return pocketType_; }
  const RecordingState& recordingState() const { return recordingState_; }
  bool appearAnimation() const { return appearAnimation_; }
  bool showOriginalTranscript() const { return showOriginalTranscript_; }
  bool transcriptionComplete() const { return transcriptionComplete_; }
  bool copiedToClipboard() const { return copiedToClipboard_; }
  const std::optional<std::vector<uint8_t>>& pendingAudioData() const { return pendingAudioData_; }
  const std::optional<double>& pendingAudioDuration() const { return pendingAudioDuration_; }
  const std::optional<NoteSourceContext>& recordingSource() const { return recordingSource_; }
  bool isExtractingEvents() const { return isExtractingEvents_; }
  const std::vector<ExtractedCalendarEvent>& detectedEvents() const { return detectedEvents_; }
  bool showCalendarSheet() const { return showCalendarSheet_; }
  const std::string& editableText() const { return editableText_; }
  const std::string& editableTitle() const { return editableTitle_; }
  // The re-formatting of the finished recording; none without the voice service.
  RecordingReformatter* reformatter() const { return reformatter_.get(); }
  bool showCustomiseSheet() const;
  bool isEnhancingInline() const;
  const std::map<std::string, RecordingReformatter::Prepared>& preProcessedResults() const;
  double displayedTime() const { return displayedTime_; }
  float displayedLevel() const { return displayedLevel_; }
  std::string liveTranscript() const;
  // The failed save's text, shown in the screen's alert until dismissed.
  const std::optional<std::string>& saveFailure() const { return saveFailure_; }
  // A calendar search the user started or a re-formatting that failed.
  const std::optional<ActionFailure>& actionFailure() const { return actionFailure_; }
  // A failed transcription's recording is still there to transcribe again.
  bool canRetryTranscription() const;
  // Closing now would lose a recording: one that has recorded at least `minimumKeptSeconds`
  // (still recording or being transcribed), a finished one with text (unsaved, as Save was not
  // chosen) or one kept to transcribe again. The screen asks before such a close.
  bool closeDiscardsRecording() const;
  // Less than this, as the recorder counts it, holds nothing worth asking about.
  static constexpr double minimumKeptSeconds = 1;
  // Whether the calendar action is offered ("calendarPluginEnabled").
  bool calendarEnabled() const;

private:
  void setState(RecordingState state);
  void makeReformatter();
  void changed();
  void log(const std::string& line) const;
  void afterStart(std::optional<std::string> failure);
  void afterStop(double duration, std::optional<RecordingResult> result);
  void transcribe(RecordingResult recording);
  void afterTranscription(const RecordingResult& recording, Outcome<TranscriptionResult> outcome);
  void searchEvents(const std::string& text);
  void showCopied();
  void dropKeptRecording();
  void finishSave(Note note, std::optional<NoteSourceContext> source);
  void keepNewRecording();
  void releaseKept();
  void writeFailed(const std::string& error);
  // Runs `work` on the main executor while the flow still exists.
  void onMain(std::function<void(FullScreenRecordingFlow&)> work);

  Environment env_;
  PocketType pocketType_;
  std::function<void()> onDismiss_;
  std::function<void(const Note&)> onSaveNote_;

  RecordingState recordingState_;
  bool appearAnimation_ = false;
  bool showOriginalTranscript_ = false;
  bool transcriptionComplete_ = false;
  bool copiedToClipboard_ = false;
  std::optional<std::vector<uint8_t>> pendingAudioData_;
  std::optional<double> pendingAudioDuration_;
  std::optional<NoteSourceContext> recordingSource_;
  bool isExtractingEvents_ = false;
  std::vector<ExtractedCalendarEvent> detectedEvents_;
  bool showCalendarSheet_ = false;
  std::string editableText_;
  std::string editableTitle_;
  double displayedTime_ = 0;
  float displayedLevel_ = 0;
  std::optional<std::string> saveFailure_;
  std::optional<ActionFailure> actionFailure_;
  bool eventsAskedFor_ = false; // the running search was started by the calendar action
  std::optional<RecordingResult> keptRecording_;
  bool savingBeforeQuit_ = false;
  bool saved_ = false;
  std::optional<std::filesystem::path> keptFolder_; // the marked folder of this recording
  struct KeptAudio {
    std::filesystem::path folder;
    std::filesystem::path audio;
    double seconds = 0;
  };
  std::optional<KeptAudio> resumeKept_;

  Cancellable pollingTimer_;
  int maxDurationToken_ = 0;
  int liveToken_ = 0;
  std::map<int, std::function<void()>> observers_;
  int nextObserver_ = 1;
  OwnerToken<FullScreenRecordingFlow> life_{this}; // ended first in the destructor
  // Last, so that it goes first: its pending answers reach into the fields above.
  std::unique_ptr<RecordingReformatter> reformatter_;
  Signal<>::Connection reformatterConnection_ = 0;
};

} // namespace orv
