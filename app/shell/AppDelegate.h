#pragma once

#include "app/backend/SessionTokenCheck.h"
#include "app/dictation/hotkeys/HotkeyGestures.h"
#include "app/dictation/hotkeys/TakeParts.h"
#include "app/dictation/hotkeys/TakeRoad.h"
#include "app/dictation/panel/DictationTakeController.h"
#include "app/dictation/panel/FloatingPanelController.h"
#include "app/dictation/panel/TakeAlerts.h"
#include "app/meetings/hotkeys/MeetingChordTap.h"
#include "app/meetings/hotkeys/MeetingHandoff.h"
#include "app/shell/AppUndoKeys.h"
#include "base/WeakOwner.h"
#include "platform/hotkeys/KeyChordRequest.h"
#include "platform/hotkeys/KeyMonitor.h"
#include "platform/hotkeys/PressOnlyShortcut.h"
#include "platform/hotkeys/ShortcutPressLog.h"
#include "platform/workspace/DesktopSession.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class Clock;
class Executor;
class FollowUpServices;
class AppMeetingServices;
class GoogleMeetRecordingCoordinator;
class MeetingLiveModel;
class MeetingNoteStep;
class NotificationCenter;
class Accessibility;
class NudgeCenter;
class AppDesktopShortcuts;
class ChordKeyMonitor;
class Pasteboard;
class PasteKeys;
class X11FocusPaste;
class SettingsStore;

// The application's launch and termination hooks. Owns what no window owns: a take's road (the
// global Fn hot keys to the take's transcript), the Fn+M chord tap and the answers to meeting
// start and stop requests. Main thread only.
class AppDelegate {
public:
  // What the delegate calls; a field left empty takes the process-wide service.
  struct Environment {
    SettingsStore* settings = nullptr;
    NotificationCenter* notifications = nullptr;
    Clock* clock = nullptr;
    Executor* main = nullptr;
    GoogleMeetRecordingCoordinator* coordinator = nullptr;
    NudgeCenter* nudges = nullptr;
    // The session the keys are read in; none: the process's own environment's.
    std::optional<DesktopSession> session;
    // None: X11's raw keys in an X11 session, the compositor's bindings in a Wayland one.
    std::function<std::unique_ptr<KeyMonitor>()> makeKeyMonitor;
    std::function<std::shared_ptr<DictationTakeController>()> makeTakeController;
    // The window of each take of the default take controllers; none: a window-less stand-in
    // (no display).
    std::function<std::shared_ptr<FloatingPanelController::Panel>()> makeTakePanel;
    // The desktop side of delivering a take, for the default take controllers.
    TakeDesktop takeDesktop;
    // Tells that a take's note waits for the backend; none: the notch notice card.
    std::function<void(const std::string& title, const std::string& detail)> takeNoteNotice;
    TakeMoments* moments = nullptr; // the moments after a take; none: no moments
    // The first-use style question before a matched take, and the hand-back of the focus when
    // a take closes it; none: never asked.
    FirstUseStyleAsking* firstUse = nullptr;
    std::function<void(const Workspace::Application&)> returnFocus;
    // What the takes' follow-up runners carry actions out with; none: the runner's defaults
    // (no calendar, no pasteboard, no applications).
    FollowUpServices* followUps = nullptr;
    // The live meeting panel of a live session's model; none: meetings record without one and
    // the notch offers none.
    std::function<std::shared_ptr<MeetingPanelController>(std::shared_ptr<MeetingLiveModel>)>
        makeLivePanel;
    std::function<bool()> hasSessionToken; // bounded: never stalls the main thread
    // A bounded read answered that no token is stored; absent: not `hasSessionToken`.
    std::function<bool()> isSignedOut;
    std::function<bool()> isRecorderRecording;
    std::function<bool()> isMeetingCapturing;
    std::function<bool()> canMakeTranscripts; // a speech model and system audio
    // The signed-in account's id, which marks of unsaved meetings name; none: unknown.
    std::function<std::optional<int64_t>()> signedInUserId;
    std::function<void()> prewarmSounds;
    std::function<void()> createWhisperModelStore;
    // Removes the files of takes the previous run ended during (the dictation recorder's).
    std::function<void()> removeInterruptedTakes;
    // Where a take's audio waits for the next start when a quit may come before its note is
    // made, and its release once the note is made; none: nothing is kept.
    decltype(FloatingPanelController::Environment::keepForNextStart) keepTakeForNextStart;
    decltype(FloatingPanelController::Environment::releaseKept) releaseKeptTake;
    std::function<void(DictationGate)> showGateNotice;
    // Runs as each take starts: tells the user when the speech model is not ready yet.
    std::function<void()> speechModelNotice;
    std::function<void()> promptVerifyEmail;
    // Diagnostic launches: each prints its report and ends the process through `exit`. The
    // trace-log probe answers its exit status at once; the tab probe returns at once and hands
    // its status to the function it is given once it has printed.
    std::function<int()> traceLogProbe;
    std::function<void(std::function<void(int)>)> tabProbe;
    std::function<void(int)> exit;
  };

  explicit AppDelegate(std::vector<std::string> arguments);
  AppDelegate(std::vector<std::string> arguments, Environment environment);
  virtual ~AppDelegate();
  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;

  // Runs once the event loop is about to start and the window exists.
  virtual void applicationDidFinishLaunching();
  // Runs once when the application quits (the window's quit, SIGINT or SIGTERM).
  virtual void applicationWillTerminate();

  void performLaunchSetup();
  void installHotkeyMonitors();
  // A press or release from the compositor's binding (`orvindle --key`); the answer for the
  // command: handed, the keys come from X11 here, or the keys are off.
  std::string_view handleKeyChord(const KeyChordRequest& request);
  void removeHotkeyMonitors();
  // A dictation panel is showing.
  bool isPanelShowing() const;
  // The meeting capture records.
  bool isMeetingCapturing() const { return env_.isMeetingCapturing && env_.isMeetingCapturing(); }

  const std::vector<std::string>& arguments() const { return arguments_; }
  // The launch runs a probe ("--trace-log", "--tab-probe") that prints its report and ends.
  bool isDiagnosticLaunch() const;
  bool hasLaunched() const { return launched_; }
  bool hasTerminated() const { return terminated_; }
  HotkeyGestures& hotkeys() { return road_->gestures(); }
  MeetingHandoff& meetings() { return *meetingHandoff_; }
  MeetingChordTap& meetingChordTap() { return *meetingChordTap_; }
  // Absent before launch, after termination and in diagnostic launches.
  KeyMonitor* keyMonitor() const { return road_->keyMonitor(); }
  // The takes' undo-key watches; the windows' key filter feeds its local side.
  AppUndoKeys& undoKeys() { return undoKeys_; }

private:
  bool hasArgument(const std::string& argument) const;
  void fillDefaults();
  void makeHotkeyObjects();
  void wireCoordinator();
  void makeMeetingHandoff();
  MeetingNoteStep& meetingNotes();
  void purgeLegacyNoteGroups();
  std::shared_ptr<DictationTakeController> makeTakeController();
  // What the parts every take shares are made of: the container's services, the desktop's.
  TakeParts::Environment takePartsEnvironment();
  void observeDictationKey();
  // A tap of a press-only shortcut: it ends the take that records, else starts one. An unsure
  // tap (it may yet prove a first repeat) starts its take at once but ends one only once it
  // stands.
  void handlePressOnlyTap(ChordKeyMonitor& chords, int64_t monotonicNs, bool unsure);
  // The unsure tap's end, once it stands (or before the next tap, which comes after it).
  void endWithUnsureTap();
  // A tap that ends the take: the gestures get it as the dictation key's press and release.
  void endByTap(ChordKeyMonitor& chords, int64_t monotonicNs);
  // The unsure tap was a first repeat of held keys: the take it started goes without a trace.
  void letGoOfUnsureTap();

  std::vector<std::string> arguments_;
  Environment env_;
  std::shared_ptr<SessionTokenCheck> tokenCheck_;
  std::unique_ptr<TakeRoad> road_;
  std::unique_ptr<MeetingChordTap> meetingChordTap_;
  std::unique_ptr<MeetingHandoff> meetingHandoff_;
  std::unique_ptr<AppMeetingServices> meetingServices_;
  std::unique_ptr<MeetingNoteStep> meetingNotes_; // made with the first stopped meeting
  std::unique_ptr<AppDesktopShortcuts> desktopShortcuts_;
  AppUndoKeys undoKeys_;
  std::shared_ptr<TakeParts> takeParts_; // made with the first take
  // The hands-free shortcut of a desktop that reports presses only, with its repeats; shared
  // with the takes' paste, which waits for its keys to be up.
  std::shared_ptr<PressOnlyShortcut> pressOnly_ = std::make_shared<PressOnlyShortcut>();
  // The desktop's shortcut presses as they were stamped and heard: paste keys that went in
  // between may have met their keys.
  std::shared_ptr<ShortcutPressLog> shortcutPresses_ = std::make_shared<ShortcutPressLog>();
  enum class PressOnlyTap { ends, starts };
  std::optional<PressOnlyTap> pressOnlyPending_; // the last tap's, until the gestures had it
  // The last unsure tap that started a take, and that take once the gestures made it.
  struct UnsureStart {
    int64_t monotonicNs = 0;
    std::weak_ptr<DictationTakeController> take;
  };
  std::optional<UnsureStart> unsureStart_;
  std::optional<int64_t> unsureEndNs_; // an unsure tap's end, until it stands or is undone
  Cancellable unsureEndTask_;
  int keyObserver_ = 0;
  std::shared_ptr<AppDelegate*> self_; // callbacks handed out hold it weakly
  WeakOwner<AppDelegate> owner() const { return WeakOwner<AppDelegate>(std::weak_ptr(self_)); }
  bool launched_ = false;
  bool terminated_ = false;
};

} // namespace orv
