#pragma once

#include "app/meetings/detection/GoogleMeetDetectionClient.h"
#include "app/meetings/detection/MeetingFusionState.h"
#include "app/meetings/detection/MeetingPillState.h"
#include "app/meetings/detection/MeetingPromptPresenting.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/OwnerToken.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class SettingsStore;
struct MeetingFinishCard;

// Notices meetings and turns them into recordings. About once a second one detection step asks
// which applications hold the microphone and what the detector service sees on screen, feeds
// both to the detection state machine, traces its decisions and acts on its effect: it prompts
// at the notch, starts a recording through the shell's `onStart` (at once when automatic
// recording is on), stops it through `onStop` when the call ends, or shows a message. It keeps
// the notch pill's state, shows titled messages for a while, hands the saved note's card to the
// panel, runs a preview of the prompt that records nothing and shows the setup status. It never
// captures or saves anything itself. Main thread only; every callback it hands out does nothing
// once the coordinator is gone.
class GoogleMeetRecordingCoordinator {
public:
  using Reading = GoogleMeetDetectionClient::Reading;
  using Session = GoogleAmbrelleBase::Session;

  // What the machine offers meeting recording, for the setup status.
  struct SetupChecks {
    bool microphone = false;  // the sound server gives an input
    bool systemAudio = false; // the default output has a monitor
    bool transcripts = false; // a speech model for meeting transcripts is installed
  };
  // The setup status alert: its texts and whether it offers to enable detection.
  struct SetupAlert {
    std::string messageText;
    std::string informativeText;
    bool offersEnable = false; // the second button, "Enable Meet Detection…"
    bool operator==(const SetupAlert&) const = default;
  };

  struct Environment {
    Clock& clock; // uptime for detection and messages, wall time for the recording pill
    Executor& main;
    SettingsStore& settings;
    MeetingPromptPresenting& panel;
    // The applications holding audio input.
    std::function<std::vector<MicCapture>()> captures;
    // The detector: one reading (at most 3 s), the untracked trust check, the permission ask.
    std::function<void(std::optional<Session>, std::function<void(Reading)>)> read;
    std::function<void(std::function<void(bool)>)> readUntracked;
    std::function<void(std::function<void(bool)>)> requestPermission;
    std::function<SetupChecks()> setupChecks;
    // Shows the alert modally; `done` tells whether it ended with the enable button.
    std::function<void(const SetupAlert&, std::function<void(bool)>)> showSetupAlert;
    // Installs the sleep and wake observers; answers what removes each.
    std::function<std::vector<std::function<void()>>(std::function<void()> suspend,
                                                     std::function<void()> resume)>
        observeSleep;
    std::function<void(std::int64_t)> openNote; // the saved meeting note
    std::function<void(const std::string&)> trace;
  };

  static constexpr double stepInterval = 1;
  static constexpr double messageSeconds = 12;
  static constexpr double actionMessageSeconds = 30;
  static constexpr double finishCardSeconds = 30;
  static constexpr double previewSeconds = 30;

  explicit GoogleMeetRecordingCoordinator(Environment environment);
  ~GoogleMeetRecordingCoordinator();
  GoogleMeetRecordingCoordinator(const GoogleMeetRecordingCoordinator&) = delete;
  GoogleMeetRecordingCoordinator& operator=(const GoogleMeetRecordingCoordinator&) = delete;

  // The application's coordinator over its own detector client, microphone monitor and prompt
  // panel; made by the application shell on first use.
  static GoogleMeetRecordingCoordinator& shared();

  // Set by the shell. `onStart` answers whether a recording runs; `onStop` ends the recording
  // and calls back when its stop path has finished.
  std::function<void(std::function<void(bool)>)> onStart;
  std::function<void(std::function<void()>)> onStop;
  std::function<bool()> isDictationBusy;
  std::function<void()> onOpenLivePanel;

  // Installs the panel's callbacks and the sleep observers and starts the detection loop;
  // nothing while a loop runs.
  void start();
  // Cancels the loop, removes the observers and hides the panel.
  void stopDetection();
  bool isRunning() const { return task.has_value(); }

  // A titled message for 30 s with an action, 12 s without.
  void showMessage(const std::string& title, const std::string& detail,
                   const std::optional<std::string>& actionTitle = std::nullopt);
  // Why a meeting did not start, for as long as a message without an action.
  void showRefusal(const std::string& title, const std::string& detail);
  // A meeting that ended without a note (nothing heard, transcription or saving failed).
  void showWithoutNote(const std::string& title, const std::string& detail);
  // The note being saved, shown while the pill processes.
  void showSavingCard(const MeetingFinishCard& card);
  // Ends the recording state and shows the saved note's card for 30 s.
  void showFinishCard(const MeetingFinishCard& card);
  // A stop found nothing captured: clears a recording or processing pill.
  void stopAbandoned();
  // The user stopped the recording (the notch's Stop, the live panel's Stop): only while the
  // pill records and does not process yet, the meeting is suppressed, the pill processes and
  // `onStop` runs in a task of its own.
  void stopRequested();
  // The shell's own stop path: the pill processes.
  void showProcessing();
  // The pill, the recording binding and the recorded session cleared, without a card.
  void endRecordingSession();
  // A recording runs: the pill records the live meeting's session from now.
  void markRecordingStarted();
  // A prompt that records nothing; it goes after `previewSeconds` unless answered first.
  void preview();
  void endPreview();
  // Hides a preview still up (the user signed out); nothing otherwise.
  void endPreviewIfShown();
  bool isPreviewing() const { return previewing_; }
  // Reads the detector's trust and the machine's checks and shows the setup alert.
  void showSetupStatus(std::function<void()> done = {});

  // One detection step; `done` runs once it has finished (after any start or stop it awaited).
  void evaluate(std::function<void()> done);
  void suspendDetection();
  void resumeDetection();
  void restorePillView();
  void flushDecisions();

  // The prompt line for a session code, and the platform as traced.
  static std::string promptLine(const std::string& code);
  static std::string traceValue(const std::string& code);
  static SetupAlert setupAlert(bool trusted, const SetupChecks& checks);

  MeetingFusionState fusion{8, 120};
  std::optional<std::string> recordingSessionID;
  WallTime recordingStartedAt;
  std::optional<Cancellable> task; // the detection loop
  std::vector<std::function<void()>> observers;
  bool suspended = false;
  bool startRequested = false;
  MeetingPillState pill;
  bool detectorTimingOut = false;
  std::optional<std::string> promptedMeetingKey;

  bool isPillBusy() const { return pill.isStarting || pill.isRecording || pill.isProcessing; }
  bool isMessageUp() const { return pill.messageDeadline.has_value(); }

private:
  double uptime() const;
  void trace(const std::string& line) const;
  void runLoop(Cancellable token);
  void step(Cancellable token, std::function<void()> done);
  void afterReading(Cancellable token, const Reading& reading, std::function<void()> done);
  bool pauseHolds() const;
  void expireMessage();
  void pause();
  void startRecording(std::function<void()> done);
  void stopForCallEnd(std::function<void()> done);
  void promptUpkeep(const MeetingFusionState::Effect& effect);
  void suppressLive();
  void installPanelCallbacks();
  template <class F> std::function<void()> weakly(F f);
  bool previewing_ = false;
  std::uint64_t previewShown_ = 0; // which preview the time limit belongs to

  Environment env_;
  OwnerToken<GoogleMeetRecordingCoordinator> life_{this}; // last: ends first
};

} // namespace orv
