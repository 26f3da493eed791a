// The hot keys on KDE Plasma end to end: a headless KWin 5.27 with the desktop portal and its KDE
// backend on a bus of the test's own, a native Wayland text window in front, the chords bound
// as global shortcuts through the portal, keys pressed through a RemoteDesktop session, and the
// gestures behind the chord key monitor.
#include "app/backend/KeychainManager.h"
#include "app/backend/SessionTokenCheck.h"
#include "app/dictation/hotkeys/HotkeyGestures.h"
#include "app/dictation/hotkeys/tests/RecordingTake.h"
#include "app/meetings/hotkeys/MeetingChordTap.h"
#include "app/testkit/HeadlessKWin.h"
#include "base/ManualClock.h"
#include "base/NotificationCenter.h"
#include "base/SettingsStore.h"
#include "platform/hotkeys/ChordKeyMonitor.h"
#include "platform/hotkeys/PortalChordKeys.h"
#include "platform/keychain/ScriptedSecretStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <thread>

namespace orv {
namespace {

using namespace std::chrono_literals;
using test::RecordingTake;
using testing::HeadlessKWin;
using Trace = std::vector<std::string>;

// Linux evdev codes of the keys the shortcuts are made of.
constexpr int leftCtrl = 29, leftAlt = 56, keyD = 32, keyS = 31, keyR = 19, keyM = 50, keyZ = 44,
              keyK = 37;

class ShortcutsOnKWin : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    std::string why;
    kwin_ = HeadlessKWin::start(&why).release();
    ASSERT_TRUE(kwin_) << why;
    window_ = kwin_->startTextWindow("Plasma notes").release();
    ASSERT_TRUE(window_->readUntil("key", 1ms)) << window_->output << kwin_->lastError();
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
    delete kwin_;
    kwin_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(kwin_ && window_);
    dir_ = std::filesystem::temp_directory_path() / ("orv-kwin-keys-" + std::to_string(::getpid()));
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
          if (e.keyCode == KeyCode::z)
            trace_.push_back("undo");
          else if (!tap_.handleKeyDown(e))
            gestures_->handleKeyDown(e, tap_.isActive());
        },
        [this](const KeyEvent& e) { tap_.handleKeyUp(e); },
    }));
    tap_.start(monitor_);
    monitor_.setUndoKeysEnabled(true);
    keys_ =
        std::make_unique<PortalChordKeys>(monitor_, PortalChordKeys::Options{kwin_->busAddress()});
    keys_->start([this](const PortalKeysStatus& s) {
      std::lock_guard lock(statusLock_);
      status_ = s;
    });
    ASSERT_TRUE(waitFor([&] { return status().state != PortalKeysStatus::State::starting; }, 60s));
    ASSERT_EQ(status().state, PortalKeysStatus::State::bound)
        << (status().error ? shortcutsPortalErrorText(*status().error) : "") << status().detail;
  }

  void TearDown() override {
    keys_.reset();
    tap_.stop();
    monitor_.stop();
    std::filesystem::remove_all(dir_);
  }

  PortalKeysStatus status() {
    std::lock_guard lock(statusLock_);
    return status_;
  }
  template <class F> bool waitFor(F done, std::chrono::milliseconds limit = 30s) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      clock_.runPending();
      if (done())
        return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }
  static void press(std::initializer_list<int> codes) {
    for (int c : codes)
      ASSERT_TRUE(kwin_->pressKey(c)) << kwin_->lastError();
  }
  static void release(std::initializer_list<int> codes) {
    std::vector<int> reversed(codes);
    std::reverse(reversed.begin(), reversed.end());
    for (int c : reversed)
      ASSERT_TRUE(kwin_->releaseKey(c)) << kwin_->lastError();
  }
  // Ctrl+Alt+key pressed and let go; waits until the desktop's deactivation arrived.
  void tap(int key) {
    press({leftCtrl, leftAlt, key});
    ASSERT_TRUE(waitFor([&] { return gestures_->fnIsDown() || sawEntry(); }));
    release({leftCtrl, leftAlt, key});
    ASSERT_TRUE(waitFor([&] { return !gestures_->fnIsDown(); }));
  }
  bool sawEntry() { return trace_.size() > traceSeen_; }
  int count(const std::string& entry) {
    return int(std::count(trace_.begin(), trace_.end(), entry));
  }

  static inline HeadlessKWin* kwin_ = nullptr;
  static inline HeadlessKWin::Program* window_ = nullptr;
  std::filesystem::path dir_;
  ManualClock clock_;
  NotificationCenter center_{clock_};
  std::unique_ptr<SettingsStore> settings_;
  ScriptedSecretStore secrets_;
  KeychainManager keychain_{secrets_, "com.orvindle.test"};
  SessionTokenCheck tokens_{SessionTokenCheck::keychainReader(keychain_)};
  std::unique_ptr<HotkeyGestures> gestures_;
  ChordKeyMonitor monitor_{clock_, {}};
  MeetingChordTap tap_{clock_};
  std::unique_ptr<PortalChordKeys> keys_;
  std::mutex statusLock_;
  PortalKeysStatus status_;
  Trace trace_;
  size_t traceSeen_ = 0;
  bool capturing_ = false;
};

TEST_F(ShortcutsOnKWin, KWinBindsTheShortcutsTheApplicationAskedFor) {
  auto s = status();
  EXPECT_EQ(s.trigger("dictation"), "Ctrl+Alt+D");
  EXPECT_EQ(s.trigger("style"), "Ctrl+Alt+S");
  EXPECT_EQ(s.trigger("review"), "Ctrl+Alt+R");
  EXPECT_EQ(s.trigger("meeting"), "Ctrl+Alt+M");
  EXPECT_EQ(s.trigger("undo"), "Ctrl+Alt+Z");
}

// Held over the native window, the dictation shortcut starts a quick take and its release ends
// it; the desktop's repeats while it is held start nothing more, and the window gets no letter.
TEST_F(ShortcutsOnKWin, AHeldShortcutStartsATakeAndItsReleaseEndsIt) {
  const size_t typedFrom = window_->output.size();
  press({leftCtrl, leftAlt, keyD});
  ASSERT_TRUE(waitFor([&] { return gestures_->fnIsDown(); })) << "no activation from KWin";
  std::this_thread::sleep_for(300ms); // held: KDE repeats the activation meanwhile
  clock_.advanceSeconds(0.12);
  EXPECT_EQ(trace_, (Trace{"show(quick)"}));
  release({leftCtrl, leftAlt, keyD});
  ASSERT_TRUE(waitFor([&] { return count("stop(paste)") == 1; })) << "no deactivation";
  EXPECT_EQ(trace_, (Trace{"show(quick)", "stop(paste)"}));
  // The shortcut was the desktop's: the letter never reached the window.
  press({keyK});
  release({keyK});
  ASSERT_TRUE(window_->readUntil("text: ", 30s, typedFrom)) << window_->output;
  const std::string typed = window_->output.substr(typedFrom);
  EXPECT_NE(typed.find("text: k"), std::string::npos) << typed;
  EXPECT_EQ(typed.find('d'), std::string::npos) << typed;
}

// The chords of the compositor bindings, each a shortcut of its own, do what they do on X11.
TEST_F(ShortcutsOnKWin, EachChordDoesWhatItDoesOnX11) {
  // A double press goes hands-free; the review shortcut then ends it, holding the text.
  tap(keyD);
  tap(keyD);
  ASSERT_TRUE(waitFor([&] { return count("show(standard)") == 1; }))
      << ::testing::PrintToString(trace_);
  traceSeen_ = trace_.size();
  tap(keyR);
  ASSERT_TRUE(waitFor([&] { return count("stop(hold)") == 1; }))
      << ::testing::PrintToString(trace_);
  gestures_->floatingPanelController()->dismissPanel();
  clock_.runPending();

  // The style shortcut starts a take matched to the application in front.
  traceSeen_ = trace_.size();
  tap(keyS);
  ASSERT_TRUE(waitFor([&] { return count("matched") == 1; })) << ::testing::PrintToString(trace_);
  gestures_->floatingPanelController()->dismissPanel();
  clock_.runPending();

  // The meeting shortcut starts a meeting, and stops it while one records.
  traceSeen_ = trace_.size();
  tap(keyM);
  ASSERT_TRUE(waitFor([&] { return count("post:startMeeting") == 1; }))
      << ::testing::PrintToString(trace_);
  capturing_ = true;
  traceSeen_ = trace_.size();
  tap(keyM);
  ASSERT_TRUE(waitFor([&] { return count("post:stopMeeting") == 1; }))
      << ::testing::PrintToString(trace_);
  capturing_ = false;

  // The undo shortcut reaches the undo keys while a take offers undo.
  traceSeen_ = trace_.size();
  tap(keyZ);
  ASSERT_TRUE(waitFor([&] { return count("undo") == 1; })) << ::testing::PrintToString(trace_);
}

} // namespace
} // namespace orv
