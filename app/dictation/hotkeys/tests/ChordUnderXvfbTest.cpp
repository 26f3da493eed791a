// The hot keys end to end: a private Xvfb, XTest key presses, a test window that must or must
// not see the M, and the gestures behind the X11 key monitor.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "app/backend/KeychainManager.h"
#include "app/backend/SessionTokenCheck.h"
#include "app/dictation/hotkeys/HotkeyGestures.h"
#include "app/dictation/hotkeys/tests/RecordingTake.h"
#include "app/meetings/hotkeys/MeetingChordTap.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "base/NotificationCenter.h"
#include "base/SettingsStore.h"
#include "base/testing/PrivateXServer.h"
#include "platform/hotkeys/X11KeyMonitor.h"
#include "platform/keychain/ScriptedSecretStore.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace orv {
namespace {

using Steady = std::chrono::steady_clock;

using test::RecordingTake;

class ChordUnderXvfb : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    xserver_ = std::make_unique<testing::PrivateXServer>("320x240x24");
    ASSERT_FALSE(xserver_->display().empty()) << "Xvfb did not start";
    display_ = xserver_->display();
  }
  static void TearDownTestSuite() { xserver_.reset(); }

  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("orv-chord-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    settings_ = std::make_unique<SettingsStore>(dir_ / "settings.json");
    settings_->set("globalHotkeyEnabled", true);
    keychain_.save("token", KeychainManager::tokenKey);
    center_.addObserver("", [this](const Notification& n) { trace_.push_back("post:" + n.name); });
    gestures_ = std::make_unique<HotkeyGestures>(HotkeyGestures::Environment{
        clock_, clock_, *settings_, center_, [this] { return tokens_.hasToken(); },
        [this] { return capturing_; }, [] { return false; }, [] { return false; },
        [this] { return std::make_shared<RecordingTake>(trace_); }, nullptr, nullptr, nullptr,
        nullptr, [this] { return tokens_.answer() == SessionTokenCheck::Answer::none; }});
    tap_.isFnDown = [this] { return gestures_->fnIsDown(); };
    tap_.onChord = [this] { gestures_->handleMeetingChord(); };
    ASSERT_TRUE(monitor_.start({
        [this](const KeyEvent& e) { gestures_->handleFlagsChanged(e); },
        [this](const KeyEvent& e) {
          if (!tap_.handleKeyDown(e))
            gestures_->handleKeyDown(e, tap_.isActive());
        },
        [this](const KeyEvent& e) { tap_.handleKeyUp(e); },
    }));
    tap_.start(monitor_);
    ASSERT_TRUE(tap_.isActive());

    // The window in front that must not be typed into.
    win_ = XOpenDisplay(display_.c_str());
    ASSERT_NE(win_, nullptr);
    window_ = XCreateSimpleWindow(win_, DefaultRootWindow(win_), 0, 0, 100, 100, 0, 0, 0);
    XSelectInput(win_, window_, KeyPressMask);
    XMapRaised(win_, window_);
    XSync(win_, False);
    XSetInputFocus(win_, window_, RevertToParent, CurrentTime);
    XSync(win_, False);
    typist_ = XOpenDisplay(display_.c_str());
    ASSERT_NE(typist_, nullptr);
  }

  void TearDown() override {
    tap_.stop();
    monitor_.stop();
    if (typist_)
      XCloseDisplay(typist_);
    if (win_)
      XCloseDisplay(win_);
    std::filesystem::remove_all(dir_);
  }

  void key(KeySym sym, bool press) {
    XTestFakeKeyEvent(typist_, XKeysymToKeycode(typist_, sym), press, 0);
    XSync(typist_, False);
  }
  template <class F> bool pumpUntil(F done) {
    auto deadline = Steady::now() + std::chrono::seconds(5);
    while (Steady::now() < deadline) {
      clock_.runPending();
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // The letters the test window received, up to and including the "a" typed as an end mark;
  // "^m" is an M with Control.
  std::string typedUpToMark() {
    key(XK_a, true);
    key(XK_a, false);
    std::string typed;
    auto deadline = Steady::now() + std::chrono::seconds(5);
    while (Steady::now() < deadline && (typed.empty() || typed.back() != 'a')) {
      while (XPending(win_)) {
        XEvent ev;
        XNextEvent(win_, &ev);
        if (ev.type != KeyPress)
          continue;
        KeySym sym = XLookupKeysym(&ev.xkey, 0);
        if (sym == XK_m)
          typed += (ev.xkey.state & ControlMask) ? "^m" : "m";
        if (sym == XK_a)
          typed += 'a';
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return typed;
  }
  // Fn down, M down and up, Fn up; the letters the window received.
  std::string chord() {
    key(XK_Control_R, true);
    EXPECT_TRUE(pumpUntil([&] { return gestures_->fnIsDown(); }));
    key(XK_m, true);
    key(XK_m, false);
    key(XK_Control_R, false);
    EXPECT_TRUE(pumpUntil([&] { return !gestures_->fnIsDown(); }));
    return typedUpToMark();
  }
  int count(const std::string& entry) {
    return int(std::count(trace_.begin(), trace_.end(), entry));
  }

  static inline std::unique_ptr<testing::PrivateXServer> xserver_;
  static inline std::string display_;
  std::filesystem::path dir_;
  ManualClock clock_;
  NotificationCenter center_{clock_};
  std::unique_ptr<SettingsStore> settings_;
  ScriptedSecretStore secrets_;
  KeychainManager keychain_{secrets_, "com.orvindle.test"};
  SessionTokenCheck tokens_{SessionTokenCheck::keychainReader(keychain_)};
  std::unique_ptr<HotkeyGestures> gestures_;
  X11KeyMonitor monitor_{clock_, {display_, ""}};
  MeetingChordTap tap_{clock_};
  std::vector<std::string> trace_;
  bool capturing_ = false; // a meeting is being recorded
  Display* win_ = nullptr;
  Display* typist_ = nullptr;
  Window window_ = 0;
};

TEST_F(ChordUnderXvfb, FnMIsSwallowedAndStartsOneMeeting) {
  EXPECT_EQ(monitor_.fnKeyName(), "Control_R");
  key(XK_Control_R, true);
  ASSERT_TRUE(pumpUntil([&] { return gestures_->fnIsDown(); }));
  key(XK_m, true);
  key(XK_m, false);
  key(XK_Control_R, false);
  EXPECT_EQ(typedUpToMark(), "a");
  ASSERT_TRUE(pumpUntil([&] { return count("post:startMeeting") > 0; }));
  clock_.runPending();
  EXPECT_EQ(count("post:startMeeting"), 1);
  EXPECT_TRUE(trace_.empty() || trace_.back() == "post:startMeeting");
}

TEST_F(ChordUnderXvfb, EveryChordInARowReachesTheTap) {
  EXPECT_EQ(chord(), "a");
  ASSERT_TRUE(pumpUntil([&] { return count("post:startMeeting") == 1; }));
  capturing_ = true;
  EXPECT_EQ(chord(), "a");
  ASSERT_TRUE(pumpUntil([&] { return count("post:stopMeeting") == 1; }));
  capturing_ = false;
  EXPECT_EQ(chord(), "a");
  ASSERT_TRUE(pumpUntil([&] { return count("post:startMeeting") == 2; }));
  EXPECT_EQ(trace_, (std::vector<std::string>{"post:startMeeting", "post:stopMeeting",
                                              "post:startMeeting"}));
  // M on its own still types.
  key(XK_m, true);
  key(XK_m, false);
  EXPECT_EQ(typedUpToMark(), "ma");
  clock_.runPending();
  EXPECT_EQ(count("post:startMeeting"), 2);
}

TEST_F(ChordUnderXvfb, FnReleasedBeforeMStillSwallowsTheKeyUp) {
  key(XK_Control_R, true);
  ASSERT_TRUE(pumpUntil([&] { return gestures_->fnIsDown(); }));
  key(XK_m, true);
  key(XK_Control_R, false);
  key(XK_m, false);
  EXPECT_EQ(typedUpToMark(), "a");
  ASSERT_TRUE(pumpUntil([&] { return count("post:startMeeting") == 1; }));
  // The grab is gone with Fn: a plain M types again.
  key(XK_m, true);
  key(XK_m, false);
  EXPECT_EQ(typedUpToMark(), "ma");
}

// The presses go out in one burst, with `gap` between Fn and M and nothing waiting for the
// monitor: the server, not the monitor's speed, decides what the window sees.
TEST_F(ChordUnderXvfb, AChordIsNeverTypedHoweverShortTheGap) {
  int chords = 0;
  for (int gapMs : {0, 0, 1, 3, 12, 40}) {
    SCOPED_TRACE("gap " + std::to_string(gapMs) + " ms");
    const ::KeyCode fn = XKeysymToKeycode(typist_, XK_Control_R);
    const ::KeyCode m = XKeysymToKeycode(typist_, XK_m);
    XTestFakeKeyEvent(typist_, fn, True, 0);
    if (gapMs > 0) {
      XSync(typist_, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
    }
    XTestFakeKeyEvent(typist_, m, True, 0);
    XTestFakeKeyEvent(typist_, m, False, 0);
    XTestFakeKeyEvent(typist_, fn, False, 0);
    XSync(typist_, False);
    EXPECT_EQ(typedUpToMark(), "a");
    ++chords;
    EXPECT_TRUE(pumpUntil([&] { return count("post:startMeeting") == chords; }));
  }
  // Right after the burst, M and Ctrl+M type as ever.
  key(XK_m, true);
  key(XK_m, false);
  key(XK_Control_L, true);
  key(XK_m, true);
  key(XK_m, false);
  key(XK_Control_L, false);
  EXPECT_EQ(typedUpToMark(), "m^ma");
  clock_.runPending();
  EXPECT_EQ(count("post:startMeeting"), chords);
}

TEST_F(ChordUnderXvfb, MPressedBeforeTheFnKeyIsTyped) {
  key(XK_m, true);
  key(XK_Control_R, true);
  key(XK_m, false);
  key(XK_Control_R, false);
  EXPECT_EQ(typedUpToMark(), "ma");
  clock_.runPending();
  EXPECT_EQ(count("post:startMeeting"), 0);
}

TEST_F(ChordUnderXvfb, LeftControlMReachesTheWindow) {
  key(XK_Control_L, true);
  key(XK_m, true);
  key(XK_m, false);
  key(XK_Control_L, false);
  EXPECT_EQ(typedUpToMark(), "^ma");
  // Fn with another modifier is no chord either.
  key(XK_Control_R, true);
  key(XK_Control_L, true);
  key(XK_m, true);
  key(XK_m, false);
  key(XK_Control_L, false);
  key(XK_Control_R, false);
  EXPECT_EQ(typedUpToMark(), "^ma");
  clock_.runPending();
  EXPECT_EQ(count("post:startMeeting"), 0);
}

TEST_F(ChordUnderXvfb, HoldingTheFnKeyStartsAQuickTake) {
  key(XK_Control_R, true);
  ASSERT_TRUE(pumpUntil([&] { return gestures_->fnIsDown(); }));
  clock_.advanceSeconds(0.12);
  EXPECT_EQ(trace_, (std::vector<std::string>{"show(quick)"}));
  key(XK_Control_R, false);
  ASSERT_TRUE(pumpUntil([&] { return count("stop(paste)") == 1; }));
}

// The onboarding's lesson with real keys: Super + the Fn key starts a matched take, the same
// again finishes it.
TEST_F(ChordUnderXvfb, SuperAndTheFnKeyAgainFinishesAMatchedTake) {
  auto superFn = [&] {
    key(XK_Super_L, true);
    key(XK_Control_R, true);
    EXPECT_TRUE(pumpUntil([&] { return gestures_->fnIsDown(); }));
    key(XK_Control_R, false);
    key(XK_Super_L, false);
    EXPECT_TRUE(pumpUntil([&] { return !gestures_->fnIsDown(); }));
    clock_.runPending();
  };
  superFn();
  ASSERT_EQ(trace_, (std::vector<std::string>{"matched"}));
  clock_.advanceSeconds(2);
  superFn();
  EXPECT_EQ(trace_, (std::vector<std::string>{"matched", "stop(paste)"}));
}

// At rest the monitor's thread sleeps in poll(): a wake byte left unread, or a connection whose
// events Xlib has already queued, would wake it without end. Enabling and disabling the chord
// grab writes wake bytes.
TEST_F(ChordUnderXvfb, AtRestTheMonitorSleeps) {
  ASSERT_TRUE(monitor_.enableChordGrab(false));
  ASSERT_TRUE(monitor_.enableChordGrab(true));
  chord();
  std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the last events settle
  const uint64_t before = monitor_.loopWakeups();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_LE(monitor_.loopWakeups() - before, 3u);
}

// The X server going away ends the monitor's thread quietly: no exit from inside Xlib, no
// spinning on a dead connection, and a stop afterwards is safe.
TEST(KeyMonitorDisplayLoss, TheMonitorEndsWhenTheXServerGoesAway) {
  testing::PrivateXServer xserver("320x240x24");
  ASSERT_FALSE(xserver.display().empty()) << "Xvfb did not start";
  ManualClock clock;
  X11KeyMonitor monitor{clock, {xserver.display(), ""}};
  ASSERT_TRUE(monitor.start({}));
  ASSERT_TRUE(monitor.enableChordGrab(true));
  xserver.crash();
  auto deadline = Steady::now() + std::chrono::seconds(10);
  uint64_t last = monitor.loopWakeups();
  // Settled: the thread has stopped waking.
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    uint64_t now = monitor.loopWakeups();
    if (now == last || Steady::now() > deadline)
      break;
    last = now;
  }
  EXPECT_EQ(monitor.loopWakeups(), last);
  EXPECT_FALSE(monitor.enableChordGrab(false));
  monitor.stop();
}

} // namespace
} // namespace orv
