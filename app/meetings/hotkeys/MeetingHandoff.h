#pragma once

#include "app/backend/NoteSourceContext.h"
#include "app/meetings/actions/MeetParticipantsReader.h"
#include "app/meetings/hotkeys/MeetingLiveSession.h"
#include "app/meetings/hotkeys/MeetingNoteInput.h"
#include "app/meetings/hotkeys/MeetingSessionTask.h"
#include "app/meetings/panel/MeetingPanelController.h"
#include "app/meetings/transcription/MeetingTranscriptBuilder.h"
#include "base/Executor.h"
#include "base/Outcome.h"
#include "base/OwnerToken.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orv {

class MeetingLiveModel;
class NotificationCenter;

// The application's answers to meeting start and stop requests ("startMeeting"/"stopMeeting",
// the menu, the meeting coordinator's callbacks), and the finishing of a stopped meeting up to
// its note step. Main thread only.
class MeetingHandoff {
public:
  using Recording = MeetingCaptureService::Recording;
  using Transcript = MeetingTranscriptBuilder::Transcript;
  using Finished = std::function<void(Outcome<std::monostate>)>;
  using Roster = MeetParticipantsReader::Roster;

  // The meeting services a stop goes through, in the order it uses them.
  class Services {
  public:
    virtual ~Services() = default;
    // Starts the capture of both tracks and the window transcription of a new meeting.
    virtual Outcome<std::monostate> startCapture() = 0;
    // The tracks of the capture just started and its start time; none: nothing to mark.
    struct Started {
      Recording tracks;
      WallTime at;
    };
    virtual std::optional<Started> startedCapture() const { return std::nullopt; }
    // Starts the live session of the capture just started, fed through the capture's live
    // feed; none when no live session can run here (the meeting still records).
    virtual std::shared_ptr<MeetingLiveSession> startLiveSession() = 0;
    // The call's roster now, empty when unreadable; read off the main thread, answered on it.
    virtual void readRoster(std::function<void(Roster)> done) = 0;
    // The notch shows that the meeting is being processed.
    virtual void showProcessing() = 0;
    // The capture's live buffer consumers detached and the live preview stopped.
    virtual void detachLiveConsumers() = 0;
    virtual Outcome<Recording> stopCapture() = 0;
    // The avatars' loop cancelled and dropped, the capture's live feed detached.
    virtual void endLiveParts() = 0;
    virtual void detachWindowConsumer() = 0;
    virtual void finishWindows(std::function<void(WindowOutcome)> done) = 0;
    // Fails with MeetingTranscriptBuildError among others.
    virtual void buildTranscript(const Recording& recording, const Roster& roster,
                                 const WindowOutcome& windows,
                                 std::function<void(Outcome<Transcript>)> done) = 0;
    // The coordinator's pill, recording binding and recording session cleared.
    virtual void endRecordingSession() = 0;
  };

  struct Environment {
    std::function<bool()> isMeetingCapturing;  // the capture service records
    std::function<bool()> isRecorderRecording; // the dictation recorder records
    std::function<bool()> hasSessionToken;     // stored token, or one moved from the old store
    // A notch message of the meeting coordinator (no action title: up for 12 s).
    std::function<void(const std::string& title, const std::string& detail)> showMessage;
    std::function<void()> stopAbandoned;
    // Why a meeting did not start, shown as a refusal; none: as a message.
    std::function<void(const std::string& title, const std::string& detail)>
        showRefusal; // the coordinator's stop with nothing captured
    // A meeting that ended without a note; none: as a message.
    std::function<void(const std::string& title, const std::string& detail)> showWithoutNote;
    Services* services = nullptr;
    Executor* main = nullptr; // runs the live session's finishing and the session wait
    std::function<void(const std::string&)> trace; // a line of the meeting trace log
    // A desktop notification; none: the notice is only logged.
    std::function<void(const std::string& title, const std::string& body)> deliverNotification;
    // The note step of a built transcript; fails only when the transcript file is unwritable.
    std::function<void(MeetingNoteInput, Finished)> noteStep;
    // Whether this machine can make meeting transcripts (a speech model, a system-audio
    // source); none: it cannot.
    std::function<bool()> canMakeTranscripts;
    // What is missing for transcripts and what to do, for the refusal; none or empty: the
    // general text.
    std::function<std::string()> whyNoTranscripts;
    std::function<void()> recordingStarted; // the coordinator's pill records
    // The live panel's controller for a live session's model; none: no panel (no display).
    std::function<std::shared_ptr<MeetingPanelController>(std::shared_ptr<MeetingLiveModel>)>
        makeLivePanel;
    // The user stopped the meeting from the live panel (the notch's own stop); none: the panel's
    // Stop stops the recording here.
    std::function<void()> stopRequested;
    // The signed-in account, whose meetings the marks name; none: unknown.
    std::function<std::optional<int64_t>()> signedInUserId;
  };

  explicit MeetingHandoff(Environment env);
  ~MeetingHandoff();
  MeetingHandoff(const MeetingHandoff&) = delete;
  MeetingHandoff& operator=(const MeetingHandoff&) = delete;

  void observeMeetingNotifications(NotificationCenter& center);
  void removeObservers();

  // Answers true when a recording started; a refusal shows its own message.
  bool startMeetingRecording();
  // Stops and finishes the meeting; `shown` runs once its outcome has been shown (at once when
  // the stop is ignored).
  void stopMeetingRecording(std::function<void()> shown = {});
  // Makes the note of a meeting stopped in an earlier run that quit while saving it, from its
  // kept tracks, as a stop does; `shown` runs once its outcome has been shown (at once when a
  // meeting records or is being finished now).
  // `startedAt`, when known, titles its note.
  void finishUnfinishedRecording(Recording recording, std::function<void()> shown = {},
                                 std::optional<WallTime> startedAt = std::nullopt);
  // A track of the running meeting could not be written (a full disk, a folder gone): said at
  // once on the pill and in the log; once the message has been up its time the meeting stops,
  // so that what was written is finished, or kept and offered at the next start.
  void trackWriteFailed(const std::string& error);
  // Ends the live parts of the meeting; the finishing of a live session, or none.
  std::shared_ptr<MeetingSessionTask> endLiveMeetingSession();
  // For the start of a live session: the live panel over the session's model becomes
  // `meetingPanel`, its Close hides it and its Stop stops the meeting. Nothing without a
  // factory.
  void attachLivePanel(std::shared_ptr<MeetingLiveModel> model);
  // The coordinator's "open the live panel": shows `meetingPanel` on the screen under the
  // pointer; nothing without one.
  void openLivePanel();
  // "[Meeting] <title>" on standard output, then a desktop notification.
  void notifyMeeting(const std::string& title, const std::string& body);

  bool meetingOperationInProgress = false;
  std::optional<NoteSourceContext> meetingSource;
  Roster meetingRoster;
  std::shared_ptr<MeetingLiveSession> meetingSession;
  std::shared_ptr<MeetingPanelController> meetingPanel;

  // Seconds a track write failure's message stays up before the meeting stops (a notch
  // message's time).
  static constexpr double writeFailureStopDelay = 12;
  // Seconds the transcript waits for the roster once the windows are done.
  static constexpr double rosterWait = 5;

  // The folder the capture keeps meetings in, as messages name it.
  static const std::string meetingsFolderText;

  // The kept roster with a fresh reading: kept names first, then fresh names not yet present in
  // any letter case (fresh spelling, fresh order); the kept `you` unless absent; both
  // confident sets.
  static Roster mergedRoster(const Roster& kept, const Roster& fresh);

private:
  struct Stop;
  void refuse(const std::string& title, const std::string& detail);
  void withoutNote(const std::string& title, const std::string& detail);
  void startLiveSession();
  void transcribe(const std::shared_ptr<Stop>& stop);
  void build(const std::shared_ptr<Stop>& stop, const WindowOutcome& windows);
  void failed(const std::shared_ptr<Stop>& stop, const std::exception_ptr& error);
  void done(const std::shared_ptr<Stop>& stop);
  void trace(const std::string& line) const;

  Environment env_;
  bool writeFailureShown_ = false; // once a meeting
  uint64_t meetingsStarted_ = 0;
  NotificationCenter* center_ = nullptr;
  std::vector<uint64_t> meetingObservers_;
  OwnerToken<MeetingHandoff> life_{this}; // last: ends first
};

} // namespace orv
