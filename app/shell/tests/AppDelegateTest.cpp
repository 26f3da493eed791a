#include "app/shell/AppDelegate.h"
#include "app/dictation/capture/DictationSoundPlayer.h"
#include "app/meetings/detection/GoogleMeetRecordingCoordinator.h"
#include "app/meetings/hotkeys/tests/CountingLivePanel.h"
#include "app/notices/NudgeCenter.h"
#include "app/shell/AppDesktopShortcuts.h"
#include "app/shell/AppMeetingPrompt.h"
#include "base/ManualClock.h"
#include "base/NotificationCenter.h"
#include "base/SettingsStore.h"
#include "platform/hotkeys/ChordKeyMonitor.h"
#include "platform/hotkeys/HotkeyNames.h"
#include "platform/hotkeys/ScriptedKeyMonitor.h"
#include "platform/hotkeys/X11KeyMonitor.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace orv {
namespace {

class VisiblePanelTake final : public DictationTakeController {
public:
  void showPanel(FloatingPanelMode, bool) override { visible = true; }
  void showMatchedPanel() override { visible = true; }
  void stopRecording(bool) override { ++stops; }
  bool closeFirstUseAsk() override { return false; }
  void confirm() override {}
  void latchHandsFree() override {}
  void undoCancel() override {}
  void retryFailed() override {}
  void discardFailed() override {}
  void cancelTake() override { cancelled = true; }
  void dismissPanel() override { visible = false; }
  void stopObservingDesktop() override { observing = false; }
  bool isPanelVisible() const override { return visible; }
  FloatingPanelState state() const override { return FloatingPanelState::recording; }
  std::optional<std::string> pendingTranscript() const override { return std::nullopt; }
  bool visible = false;
  bool observing = true;
  bool cancelled = false;
  int stops = 0;
};

// Hands the delegate a monitor that the test keeps, so it can be checked after the delegate
// lets go of it.
class BorrowedMonitor final : public KeyMonitor {
public:
  explicit BorrowedMonitor(ScriptedKeyMonitor& m) : m_(m) {}
  bool start(Handlers h) override { return m_.start(std::move(h)); }
  void stop() override { m_.stop(); }
  bool isRunning() const override { return m_.isRunning(); }
  bool enableChordGrab(bool enabled) override { return m_.enableChordGrab(enabled); }
  bool isChordGrabEnabled() const override { return m_.isChordGrabEnabled(); }
  void setUndoKeysEnabled(bool enabled) override { m_.setUndoKeysEnabled(enabled); }

private:
  ScriptedKeyMonitor& m_;
};

// One delegate over a private settings file, a manual clock, a scripted key monitor and its own
// coordinator and nudge centre; `steps` records the launch routine's calls in order.
struct Launch {
  std::filesystem::path dir;
  ManualClock clock;
  SettingsStore settings;
  NotificationCenter center{clock};
  AppMeetingPrompt prompt; // logged: no display
  GoogleMeetRecordingCoordinator coordinator{{clock, clock, settings, prompt}};
  NudgeCenter nudges;
  ScriptedKeyMonitor scripted;
  ScriptedKeyMonitor* monitor = nullptr;
  std::vector<std::string> steps;
  std::vector<int> exits;
  bool recorderRecording = false;
  bool signedIn = true;
  int speechModelNotices = 0;
  std::vector<std::string> monitorKeys;                 // the Fn key each made monitor would read
  std::vector<std::shared_ptr<VisiblePanelTake>> takes; // every take made, in order
  bool chordKeys = false; // a Wayland session's monitor instead (read by make())
  std::function<std::shared_ptr<MeetingPanelController>(std::shared_ptr<MeetingLiveModel>)>
      livePanels;                     // read by make()
  NudgeCenter* nudgeCentre = nullptr; // read by make(): the nudge centre in place of `nudges`
  std::unique_ptr<AppDelegate> delegate;

  static std::filesystem::path freshDir() {
    static int n = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("orv-delegate-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
  }

  explicit Launch(std::vector<std::string> arguments = {"orvindle"})
      : dir(freshDir()), settings(dir / "settings.json") {
    make(std::move(arguments));
  }
  ~Launch() {
    delegate.reset();
    std::filesystem::remove_all(dir);
  }

  void make(std::vector<std::string> arguments) {
    AppDelegate::Environment env;
    env.settings = &settings;
    env.notifications = &center;
    env.clock = &clock;
    env.main = &clock;
    env.coordinator = &coordinator;
    env.nudges = nudgeCentre ? nudgeCentre : &nudges;
    env.makeKeyMonitor = [this]() -> std::unique_ptr<KeyMonitor> {
      steps.push_back("hotkeys");
      if (chordKeys)
        return std::make_unique<ChordKeyMonitor>(clock, ChordKeyMonitor::Options{"F13"});
      monitor = &scripted;
      monitorKeys.push_back(X11KeyMonitor::optionsFromSettings(settings).fnKeySym);
      return std::make_unique<BorrowedMonitor>(scripted);
    };
    env.makeTakeController = [this] {
      return takes.emplace_back(std::make_shared<VisiblePanelTake>());
    };
    env.speechModelNotice = [this] { ++speechModelNotices; };
    env.hasSessionToken = [this] { return signedIn; };
    env.isRecorderRecording = [this] { return recorderRecording; };
    env.canMakeTranscripts = [] { return false; };
    env.prewarmSounds = [this] {
      steps.push_back(coordinator.isRunning() ? "sounds" : "sounds before coordinator");
    };
    env.removeInterruptedTakes = [this] { steps.push_back("leftovers"); };
    env.createWhisperModelStore = [this] {
      steps.push_back(settings.boolean("noteGroupsStorePurged") ? "whisper after purge"
                                                                : "whisper");
    };
    env.traceLogProbe = [this] {
      steps.push_back("trace-log probe");
      return 0;
    };
    env.tabProbe = [this](std::function<void(int)> done) {
      steps.push_back("tab probe");
      done(0);
    };
    env.exit = [this](int status) { exits.push_back(status); };
    env.makeLivePanel = livePanels;
    delegate.reset();
    delegate = std::make_unique<AppDelegate>(std::move(arguments), std::move(env));
  }

  // Two taps of Fn 0.2 s apart, the gesture that starts a take.
  void doubleTapFn() {
    monitor->flags({ModifierFlag::fn, 0, false});
    monitor->flags({0, 0, false});
    clock.advanceSeconds(0.2);
    monitor->flags({ModifierFlag::fn, 0, false});
    monitor->flags({0, 0, false});
    clock.runPending();
  }
};

// The application may go without its loop's end (a quit) once it launched: the delegate still
// stops the nudge centre, which is the process's, watching the workspace, which goes with the
// application.
TEST(AppDelegate, ADelegateThatGoesWithoutAQuitLeavesNoWatchOnTheWorkspace) {
  Launch l;
  ScriptedWorkspace workspace;
  NudgeCenter watching({&l.settings, &l.clock, &l.clock, &workspace});
  l.nudgeCentre = &watching;
  l.make({"orvindle"});
  l.delegate->applicationDidFinishLaunching();
  EXPECT_EQ(workspace.observerCount(), 1u);
  l.delegate.reset();
  EXPECT_EQ(workspace.observerCount(), 0u);
}

TEST(AppDelegate, UndoKeysAreReportedOnlyWhileATakeWatchesThem) {
  Launch l;
  l.delegate->applicationDidFinishLaunching();
  ASSERT_NE(l.monitor, nullptr);
  EXPECT_FALSE(l.monitor->undoKeysEnabled());
  AppUndoKeys& keys = l.delegate->undoKeys();
  std::vector<uint16_t> seen;
  const int global = keys.addGlobalMonitor([&](const KeyEvent& e) { seen.push_back(e.keyCode); });
  EXPECT_TRUE(l.monitor->undoKeysEnabled());
  l.monitor->keyDown({ModifierFlag::control | ModifierFlag::option, KeyCode::z});
  l.monitor->keyDown({0, KeyCode::escape});
  l.monitor->keyDown({0, KeyCode::space}); // a hot-key gesture, not an undo key
  EXPECT_EQ(seen, (std::vector<uint16_t>{KeyCode::z, KeyCode::escape}));
  EXPECT_FALSE(keys.localKeyDown({0, KeyCode::z})); // no local watch: nothing is consumed
  const int local = keys.addLocalMonitor([](const KeyEvent& e) { return e.keyCode == KeyCode::z; });
  EXPECT_TRUE(keys.localKeyDown({0, KeyCode::z}));
  keys.removeMonitor(local);
  keys.removeMonitor(global);
  EXPECT_FALSE(l.monitor->undoKeysEnabled());
}

// The compositor's bindings through the instance socket's requests: answered by the running
// hot keys, the gestures as on X11, a press-only shortcut's hands-free toggle.
TEST(AppDelegate, KeyRequestsFromTheCompositorReachTheGestures) {
  using Action = KeyChordRequest::Action;
  auto request = [](Action action, int64_t ns) {
    return KeyChordRequest{action, KeyChord::dictation, ns};
  };
  {
    Launch x11;
    EXPECT_EQ(x11.delegate->handleKeyChord(request(Action::press, 1)), "off\n"); // not launched
    x11.delegate->applicationDidFinishLaunching();
    EXPECT_EQ(x11.delegate->handleKeyChord(request(Action::press, 1)), "x11\n");
  }
  Launch l;
  l.chordKeys = true;
  l.make({"orvindle"});
  l.settings.set("globalHotkeyEnabled", true);
  l.delegate->applicationDidFinishLaunching();
  EXPECT_EQ(HotkeyNames::displayName(l.delegate->keyMonitor()->fnKeyName()), "F13");
  HotkeyGestures& gestures = l.delegate->hotkeys();
  // Two taps 0.2 s apart: hands-free, as a double tap of the key on X11.
  struct KeyStep {
    Action action;
    int64_t ns;
    double thenSeconds;
  };
  for (const KeyStep& step :
       {KeyStep{Action::press, 10, 0}, KeyStep{Action::release, 20, 0.2},
        KeyStep{Action::press, 200000010, 0}, KeyStep{Action::release, 200000020, 0}}) {
    EXPECT_EQ(l.delegate->handleKeyChord(request(step.action, step.ns)), "ok\n");
    l.clock.runPending();
    l.clock.advanceSeconds(step.thenSeconds);
  }
  ASSERT_TRUE(gestures.floatingPanelController());
  EXPECT_TRUE(gestures.panelIsRecording());
  // The press-only shortcut: with a take running it is the tap that ends it.
  l.delegate->handleKeyChord(request(Action::handsFree, 300000000));
  l.clock.runPending();
  EXPECT_FALSE(gestures.panelIsRecording());
  gestures.floatingPanelController()->dismissPanel();
  gestures.floatingPanelController()->onDismiss();
  ASSERT_FALSE(gestures.floatingPanelController());
  // And with none, it starts a hands-free take.
  l.delegate->handleKeyChord(request(Action::handsFree, 1300000000));
  l.clock.runPending();
  EXPECT_TRUE(gestures.floatingPanelController());
  EXPECT_TRUE(gestures.panelIsRecording());
  // Held down, the desktop repeats it (after half a second, then every 30 ms): the take goes on.
  for (int64_t ms : {1800, 1830, 1860, 1890, 1920})
    EXPECT_EQ(l.delegate->handleKeyChord(request(Action::handsFree, ms * 1000000)), "ok\n");
  l.clock.runPending();
  EXPECT_TRUE(gestures.panelIsRecording());
  // The next press once the keys were let go ends it.
  l.delegate->handleKeyChord(request(Action::handsFree, 4000000000));
  l.clock.runPending();
  EXPECT_FALSE(gestures.panelIsRecording());
  HotkeyNames::setMonitorFnKey({}, {});
}

// A busy main thread hands a press-only shortcut's next tap over before the gestures had the
// last one: the tap that ended a take is not taken to end it again, so the next one starts a
// take, and the one after ends that.
TEST(AppDelegate, APressOnlyTapHandedOverBeforeTheLastOneWasHandledStartsTheNextTake) {
  using Action = KeyChordRequest::Action;
  auto tap = [](double seconds) {
    return KeyChordRequest{Action::handsFree, KeyChord::dictation, int64_t(seconds * 1e9)};
  };
  Launch l;
  l.chordKeys = true;
  l.make({"orvindle"});
  l.settings.set("globalHotkeyEnabled", true);
  l.delegate->applicationDidFinishLaunching();
  HotkeyGestures& gestures = l.delegate->hotkeys();
  l.delegate->handleKeyChord(tap(1));
  l.clock.runPending();
  const auto first =
      std::dynamic_pointer_cast<VisiblePanelTake>(gestures.floatingPanelController());
  ASSERT_TRUE(first);
  ASSERT_TRUE(gestures.panelIsRecording());
  EXPECT_EQ(l.delegate->handleKeyChord(tap(3)), "ok\n");
  EXPECT_EQ(l.delegate->handleKeyChord(tap(3.1)), "ok\n");
  l.clock.runPending();
  EXPECT_EQ(first->stops, 1);
  const auto second =
      std::dynamic_pointer_cast<VisiblePanelTake>(gestures.floatingPanelController());
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_TRUE(gestures.panelIsRecording());
  l.delegate->handleKeyChord(tap(5.5));
  l.clock.runPending();
  EXPECT_FALSE(gestures.panelIsRecording());
  EXPECT_EQ(second->stops, 1);
  EXPECT_EQ(first->stops, 1);
  HotkeyNames::setMonitorFnKey({}, {});
}

// GNOME's custom shortcut runs at each press and at each repeat of held keys (the first 0.5 s
// after the press, then every 30 ms). A tap where a first repeat could fall starts its take at
// once, and the repeats that follow a held press let that take go; a tap that would end a take
// there ends it once no repeat followed it. Stamps in ms, as the desktop started each run.
TEST(AppDelegate, APressOnlyTapIsToldFromARepeatByWhatFollowsIt) {
  auto held = [](int64_t from, int64_t until) {
    std::vector<int64_t> runs{from};
    for (int64_t t = from + 500; t <= until; t += 30)
      runs.push_back(t);
    return runs;
  };
  auto join = [](std::vector<std::vector<int64_t>> parts) {
    std::vector<int64_t> all;
    for (const auto& part : parts)
      all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  struct TapCase {
    const char* what;
    std::vector<int64_t> runs;
    std::vector<int> stops; // each take made: how often it was stopped (-1: let go unstopped)
    bool recordsAtEnd;
  };
  for (const TapCase& c : std::vector<TapCase>{
           // A take, ended, and the next tapped 0.3, 0.5 and 0.56 s after the end's release.
           {"0.3 s", {0, 3000, 3473, 6000}, {1, 1}, false},
           {"0.5 s", {0, 3000, 3687, 6000}, {1, 1}, false},
           {"0.56 s", {0, 3000, 3730, 6000}, {1, 1}, false},
           {"0.3 s, and again 0.3 s after", {0, 3000, 3473, 6000, 6473}, {1, 1, 0}, true},
           // Held to start: one take, ended by the next tap.
           {"held to start", join({held(0, 2000), {5000}}), {1}, false},
           // Held to end: the first repeat's take goes; nothing records.
           {"held to end", join({{0}, held(3000, 4500)}), {1, -1}, false},
           // Ended 0.4 s after its start: the end stands once no repeat came.
           {"a quick end", {0, 400}, {1}, false},
           {"a quick end, then the next", {0, 400, 3000}, {1, 0}, true},
       }) {
    Launch l;
    l.chordKeys = true;
    l.make({"orvindle"});
    l.settings.set("globalHotkeyEnabled", true);
    l.delegate->applicationDidFinishLaunching();
    int64_t now = 0;
    for (int64_t at : c.runs) {
      l.clock.advance(std::chrono::milliseconds(at - now));
      now = at;
      EXPECT_EQ(l.delegate->handleKeyChord({KeyChordRequest::Action::handsFree, KeyChord::dictation,
                                            (at + 1000) * 1000000}),
                "ok\n");
      l.clock.runPending();
    }
    l.clock.advanceSeconds(1);
    l.clock.runPending();
    std::vector<int> stops;
    for (const auto& take : l.takes)
      stops.push_back(take->stops == 0 && !take->visible ? -1 : take->stops);
    EXPECT_EQ(stops, c.stops) << c.what;
    EXPECT_EQ(l.delegate->hotkeys().panelIsRecording(), c.recordsAtEnd) << c.what;
    HotkeyNames::setMonitorFnKey({}, {});
  }
}

// The coordinator's asynchronous start request, answered at once by the delegate.
bool delegateStarts(GoogleMeetRecordingCoordinator& coordinator) {
  std::optional<bool> answer;
  coordinator.onStart([&answer](bool started) { answer = started; });
  EXPECT_TRUE(answer.has_value());
  return answer.value_or(true);
}

TEST(AppDelegate, LaunchRunsItsStepsInOrder) {
  Launch l;
  l.settings.set("noteGroups", std::string("legacy"));
  l.delegate->applicationDidFinishLaunching();
  // The files of a take the last run ended during go before any take can start.
  EXPECT_EQ(l.steps, (std::vector<std::string>{"leftovers", "hotkeys", "sounds", "whisper"}));
  ASSERT_NE(l.monitor, nullptr);
  EXPECT_TRUE(l.monitor->isRunning());
  EXPECT_TRUE(l.delegate->meetingChordTap().isActive());
  EXPECT_TRUE(l.coordinator.isRunning());
  EXPECT_TRUE(l.nudges.isStarted());
  EXPECT_FALSE(l.settings.boolean("noteGroups").has_value());
  EXPECT_FALSE(l.settings.contains("noteGroups"));
  EXPECT_EQ(l.settings.boolean("noteGroupsStorePurged"), true);
  EXPECT_TRUE(l.exits.empty());

  // A second launch routine in the same process does nothing.
  l.delegate->applicationDidFinishLaunching();
  EXPECT_EQ(l.steps.size(), 4u);
}

TEST(AppDelegate, DiagnosticLaunchesPrintAndExitBeforeTheHotKeys) {
  struct Row {
    std::vector<std::string> arguments;
    std::vector<std::string> steps;
  };
  const std::vector<Row> rows = {
      {{"orvindle", "--tab-probe", "--trace-log"}, {"trace-log probe"}},
      {{"orvindle", "--trace-log"}, {"trace-log probe"}},
      {{"orvindle", "--tab-probe"}, {"tab probe"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.arguments.back());
    Launch l(r.arguments);
    l.delegate->applicationDidFinishLaunching();
    EXPECT_EQ(l.steps, r.steps);
    EXPECT_EQ(l.exits, std::vector<int>{0});
    EXPECT_EQ(l.delegate->keyMonitor(), nullptr);
    EXPECT_FALSE(l.coordinator.isRunning());
    EXPECT_FALSE(l.nudges.isStarted());
    EXPECT_FALSE(l.settings.contains("noteGroupsStorePurged"));
  }
}

TEST(AppDelegate, CueSoundsArePrewarmedUnlessTurnedOff) {
  struct Row {
    const char* name;
    std::optional<bool> enabled;
    bool prewarmed;
  };
  for (const auto& r : std::vector<Row>{
           {"absent", std::nullopt, true}, {"true", true, true}, {"false", false, false}}) {
    SCOPED_TRACE(r.name);
    Launch l;
    if (r.enabled)
      l.settings.set("dictationSoundsEnabled", *r.enabled);
    l.delegate->applicationDidFinishLaunching();
    EXPECT_EQ(std::count(l.steps.begin(), l.steps.end(), "sounds"), r.prewarmed ? 1 : 0);
  }
}

TEST(AppDelegate, NoteGroupsArePurgedOnlyOnce) {
  {
    Launch first;
    first.settings.set("noteGroups", std::string("a"));
    first.delegate->applicationDidFinishLaunching();
    EXPECT_FALSE(first.settings.contains("noteGroups"));
    // Written again after the purge: a later launch leaves it alone.
    first.settings.set("noteGroups", std::string("b"));
    first.delegate->applicationWillTerminate();
    first.make({"orvindle"});
    first.delegate->applicationDidFinishLaunching();
    EXPECT_EQ(first.settings.string("noteGroups"), "b");
  }
}

// Signed out, a hold of the key does nothing, so the nudge teaching it must know.
TEST(AppDelegate, TheNudgeCentreReadsTheStoredSessionToken) {
  Launch l;
  l.signedIn = false;
  l.delegate->applicationDidFinishLaunching();
  EXPECT_FALSE(l.nudges.isSignedIn());
  l.signedIn = true;
  EXPECT_TRUE(l.nudges.isSignedIn());
}

TEST(AppDelegate, DictationBusyForTheCoordinatorAndNudges) {
  Launch l;
  l.settings.set("globalHotkeyEnabled", true);
  l.delegate->applicationDidFinishLaunching();
  EXPECT_FALSE(l.coordinator.isDictationBusy());
  EXPECT_FALSE(l.nudges.isPillBusy());

  // The main window's recorder records without any dictation panel.
  l.recorderRecording = true;
  EXPECT_TRUE(l.coordinator.isDictationBusy());
  EXPECT_FALSE(l.nudges.isPillBusy());
  l.recorderRecording = false;

  // A take started by a double tap of Fn shows its panel.
  l.doubleTapFn();
  ASSERT_NE(l.delegate->hotkeys().floatingPanelController(), nullptr);
  EXPECT_TRUE(l.coordinator.isDictationBusy());
  EXPECT_TRUE(l.nudges.isPillBusy());
  // Each take that starts asks whether the speech model is ready, so the user hears of it there.
  EXPECT_EQ(l.speechModelNotices, 1);
}

TEST(AppDelegate, ARefusedTakeSaysNothingOfTheSpeechModel) {
  Launch l;
  l.signedIn = false;
  l.settings.set("globalHotkeyEnabled", true);
  l.delegate->applicationDidFinishLaunching();
  l.doubleTapFn();
  EXPECT_EQ(l.delegate->hotkeys().floatingPanelController(), nullptr);
  EXPECT_EQ(l.speechModelNotices, 0);
}

TEST(AppDelegate, MeetingRequestsReachTheHandoff) {
  Launch l;
  l.delegate->applicationDidFinishLaunching();
  l.center.post("startMeeting");
  l.clock.runPending();
  EXPECT_EQ(l.prompt.lastMessageTitle(), "Meeting recording is not available");
  EXPECT_TRUE(l.prompt.lastMessageRefused());
  l.signedIn = false;
  EXPECT_FALSE(delegateStarts(l.coordinator));
  EXPECT_EQ(l.prompt.lastMessageTitle(), "Meeting recording needs setup");
  EXPECT_TRUE(l.prompt.lastMessageRefused());
}

TEST(AppDelegate, NoCueSoundWhileAMeetingStartsRecordsOrIsProcessed) {
  DictationSoundPlayer& sounds = DictationSoundPlayer::shared();
  {
    Launch l;
    l.delegate->applicationDidFinishLaunching();
    EXPECT_FALSE(sounds.isMeetingBusy());
    l.coordinator.markRecordingStarted();
    EXPECT_TRUE(sounds.isMeetingBusy());
    EXPECT_FALSE(sounds.play(sounds.startBuffer)) << "a meeting records";
    l.coordinator.showProcessing();
    EXPECT_TRUE(sounds.isMeetingBusy());
    l.coordinator.endRecordingSession();
    EXPECT_FALSE(sounds.isMeetingBusy());
  }
  EXPECT_FALSE(sounds.isMeetingBusy()) << "the rule ends with the application";
}

TEST(AppDelegate, TheNotchOffersTheLivePanelOnlyWhereOneCanBeMade) {
  Launch without;
  without.delegate->applicationDidFinishLaunching();
  EXPECT_FALSE(without.coordinator.onOpenLivePanel);

  Launch with;
  CountingPanel panel(with.clock);
  with.livePanels = [&](std::shared_ptr<MeetingLiveModel>) { return panel.controller; };
  with.make({"orvindle"});
  with.delegate->applicationDidFinishLaunching();
  ASSERT_TRUE(with.coordinator.onOpenLivePanel);
  with.coordinator.onOpenLivePanel(); // no meeting yet: nothing to open
  with.delegate->meetings().meetingPanel = panel.controller;
  with.coordinator.onOpenLivePanel();
  with.clock.advanceSeconds(1);
  EXPECT_EQ(panel.shown, 1);
}

TEST(AppDelegate, TerminationLeavesNoMonitorTapOrDetection) {
  Launch l;
  l.delegate->applicationDidFinishLaunching();
  ASSERT_TRUE(l.delegate->meetingChordTap().isActive());
  l.scripted.flags({ModifierFlag::fn, 0, false}); // Fn held: M is grabbed
  ASSERT_TRUE(l.scripted.isChordGrabEnabled());
  l.delegate->applicationWillTerminate();
  EXPECT_EQ(l.delegate->keyMonitor(), nullptr);
  EXPECT_FALSE(l.scripted.isRunning());
  EXPECT_FALSE(l.scripted.isChordGrabEnabled());
  EXPECT_FALSE(l.delegate->meetingChordTap().isActive());
  EXPECT_FALSE(l.coordinator.isRunning());

  // The meeting observers are gone too.
  l.center.post("startMeeting");
  l.clock.runPending();
  EXPECT_EQ(l.prompt.lastMessageTitle(), "");
}

TEST(AppDelegate, AChosenDictationKeyRemakesTheKeyMonitorOnIt) {
  Launch l;
  l.delegate->applicationDidFinishLaunching();
  EXPECT_EQ(l.monitorKeys, (std::vector<std::string>{""}));
  l.settings.set("hotkeyFnKey", std::string("Alt_R"));
  l.clock.runPending();
  EXPECT_EQ(l.monitorKeys, (std::vector<std::string>{"", "Alt_R"}));
  EXPECT_TRUE(l.scripted.isRunning());
  EXPECT_TRUE(l.delegate->meetingChordTap().isActive());
  // Other settings leave the monitor alone, and after termination nothing is made.
  l.settings.set("autoCopyEnabled", false);
  l.clock.runPending();
  l.delegate->applicationWillTerminate();
  l.settings.set("hotkeyFnKey", std::string("Menu"));
  l.clock.runPending();
  EXPECT_EQ(l.monitorKeys.size(), 2u);
}

TEST(AppDelegate, TerminationCancelsARecordingTakeAndStopsItWatchingTheDesktop) {
  Launch l;
  l.settings.set("globalHotkeyEnabled", true);
  l.delegate->applicationDidFinishLaunching();
  l.doubleTapFn();
  auto take =
      std::dynamic_pointer_cast<VisiblePanelTake>(l.delegate->hotkeys().floatingPanelController());
  ASSERT_NE(take, nullptr);
  ASSERT_TRUE(take->visible);
  l.delegate->applicationWillTerminate();
  EXPECT_FALSE(take->observing) << "the workspace goes before the delegate and its take";
  EXPECT_TRUE(take->cancelled) << "a take still recording lets go of the recorder";
}

TEST(AppDelegate, CallbacksAnswerFalseOnceTheDelegateIsGone) {
  Launch l;
  l.delegate->applicationDidFinishLaunching();
  l.recorderRecording = false;
  l.delegate.reset();
  EXPECT_FALSE(delegateStarts(l.coordinator));
  bool stopped = false;
  l.coordinator.onStop([&stopped] { stopped = true; });
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(l.coordinator.isDictationBusy());
  EXPECT_FALSE(l.nudges.isPillBusy());
  EXPECT_FALSE(l.nudges.isSignedIn()) << "the session token's check went with the delegate";
  EXPECT_EQ(l.prompt.lastMessageTitle(), "");
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The desktop portal is asked for shortcuts only where it can give them.
TEST(AppDesktopShortcuts, ThePortalIsAskedOnlyWhereItHasShortcuts) {
  using C = DesktopSession::Compositor;
  EXPECT_FALSE(AppDesktopShortcuts::asksDesktopPortal(C::wlroots, std::nullopt));
  EXPECT_FALSE(AppDesktopShortcuts::asksDesktopPortal(C::gnome, 43));
  EXPECT_FALSE(AppDesktopShortcuts::asksDesktopPortal(C::gnome, 47));
  EXPECT_TRUE(AppDesktopShortcuts::asksDesktopPortal(C::gnome, 48));
  EXPECT_TRUE(AppDesktopShortcuts::asksDesktopPortal(C::gnome, std::nullopt));
  EXPECT_TRUE(AppDesktopShortcuts::asksDesktopPortal(C::kde, std::nullopt));
  EXPECT_TRUE(AppDesktopShortcuts::asksDesktopPortal(C::other, std::nullopt));
}

} // namespace
} // namespace orv
