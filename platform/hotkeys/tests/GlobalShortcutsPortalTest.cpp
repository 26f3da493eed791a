#include "StandInShortcutsPortal.h"

#include "base/ManualClock.h"
#include "base/testing/PrivateSessionBus.h"
#include "platform/hotkeys/ChordKeyMonitor.h"
#include "platform/hotkeys/PortalChordKeys.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace orv {
namespace {

using testing::PrivateSessionBus;
using testing::StandInShortcutsPortal;
using Lines = std::vector<std::string>;

// The chord key monitor fed by the portal, its events written as "flags fn", "down M".
class PortalKeysTest : public ::testing::Test {
protected:
  PortalKeysTest() : monitor_(clock_, {}) {
    KeyMonitor::Handlers h;
    h.onFlagsChanged = [this](const KeyEvent& e) {
      // Only the Fn bit is looked at, so a change of another modifier alone would be logged as
      // "flags none" as well.
      log_.push_back(e.flags & ModifierFlag::fn ? "flags fn" : "flags none");
    };
    h.onKeyDown = [this](const KeyEvent& e) { log_.push_back("down " + code(e)); };
    h.onKeyUp = [this](const KeyEvent& e) { log_.push_back("up " + code(e)); };
    monitor_.start(std::move(h));
  }

  static std::string code(const KeyEvent& e) {
    return e.keyCode == KeyCode::m ? "M" : e.keyCode == KeyCode::z ? "Z" : "?";
  }

  // Starts the keys on the private bus, never on the user's own session. The callbacks refer to
  // the fixture, so the caller keeps the result in a local, which is gone before the fixture's
  // members are.
  std::unique_ptr<PortalChordKeys> startKeys() {
    PortalChordKeys::Options options{bus_.address()};
    options.activated = [this](int64_t) { ++activations_; };
    auto keys = std::make_unique<PortalChordKeys>(monitor_, std::move(options));
    keys->start([this](const PortalKeysStatus& s) {
      std::lock_guard lock(statusLock_);
      status_ = s;
    });
    return keys;
  }
  // Hands out a copy made under the lock, so a test can check several fields of one status while
  // the callback replaces status_.
  PortalKeysStatus status() {
    std::lock_guard lock(statusLock_);
    return status_;
  }
  // True for failure as well as success, so that a refused binding ends the wait at once and the
  // checks after it can say what went wrong.
  bool settled() {
    auto s = status();
    return s.state == PortalKeysStatus::State::bound || s.state == PortalKeysStatus::State::failed;
  }
  // Runs the monitor's posted work until `count` events are logged.
  bool waitForEvents(size_t count) {
    // The pending work runs inside the polled condition, on the test's own thread; that is why
    // log_ needs no lock. The wait ends at `count` events or more, so it doesn't prove that no
    // further ones follow.
    return StandInShortcutsPortal::waitFor([&] {
      clock_.runPending();
      return log_.size() >= count;
    });
  }

  PrivateSessionBus bus_{"orv-shortcuts-bus"};
  // Declared before monitor_, which is constructed on it and so must be destroyed first.
  ManualClock clock_;
  ChordKeyMonitor monitor_;
  Lines log_;
  std::mutex statusLock_;
  PortalKeysStatus status_;
  std::atomic<int> activations_{0};
};

TEST_F(PortalKeysTest, RegistersFirstBindsWhatTheDesktopLacksAndKeepsTheUsersBindings) {
  ASSERT_FALSE(bus_.address().empty()) << "dbus-daemon did not start";
  StandInShortcutsPortal portal(bus_.address(), {});
  ASSERT_TRUE(portal.ready());
  {
    // The inner scope ends the first run of the keys while the portal lives on with its bindings,
    // as when the application restarts on a running desktop.
    auto keys = startKeys();
    ASSERT_TRUE(StandInShortcutsPortal::waitFor([&] { return settled(); }));
    auto s = status();
    EXPECT_EQ(s.state, PortalKeysStatus::State::bound);
    EXPECT_EQ(s.trigger("dictation"), "Ctrl+Alt+D");
    EXPECT_EQ(s.trigger("meeting"), "Ctrl+Alt+M");
    EXPECT_EQ(s.trigger("undo"), "Ctrl+Alt+Z");
    // The host registry hears the desktop file's id before anything else on the connection.
    EXPECT_EQ(portal.calls(), (Lines{"Register com.orvindle.Orvindle", "CreateSession",
                                     "ListShortcuts", "BindShortcuts"}));
    EXPECT_EQ(portal.sessionAppIds(), Lines{"com.orvindle.Orvindle"});

    // The user changes a binding on the desktop: the status follows.
    portal.rebind("dictation", "Super+Space");
    ASSERT_TRUE(StandInShortcutsPortal::waitFor(
        [&] { return status().trigger("dictation") == "Super+Space"; }));
  }
  // The next start finds the bindings kept: nothing asks the user again.
  size_t before = portal.calls().size();
  auto keys = startKeys();
  ASSERT_TRUE(StandInShortcutsPortal::waitFor(
      [&] { return settled() && status().trigger("dictation") == "Super+Space"; }));
  Lines all = portal.calls();
  Lines again(all.begin() + long(before), all.end());
  EXPECT_EQ(again, (Lines{"Register com.orvindle.Orvindle", "CreateSession", "ListShortcuts"}));
  EXPECT_EQ(status().trigger("style"), "Ctrl+Alt+S");
}

TEST_F(PortalKeysTest, AHeldShortcutIsOnePressAndOneReleaseWhateverItRepeats) {
  StandInShortcutsPortal portal(bus_.address(), {});
  auto keys = startKeys();
  ASSERT_TRUE(StandInShortcutsPortal::waitFor([&] { return settled(); }));
  // Held, the desktop sends an activation about every 40 ms with a time stamp of 0.
  for (int i = 0; i < 6; ++i)
    portal.activate("dictation");
  // Six activations and one deactivation make two events, "flags fn" and "flags none". The meeting
  // chord adds four, Fn and M down and then up again, which gives the six waited for below.
  portal.deactivate("dictation");
  ASSERT_TRUE(waitForEvents(2));
  for (int i = 0; i < 3; ++i)
    portal.activate("meeting");
  portal.deactivate("meeting");
  ASSERT_TRUE(waitForEvents(6));
  // Runs whatever is still pending after the sixth event, so that a surplus event from a repeat
  // would show in the comparison.
  clock_.runPending();
  EXPECT_EQ(log_, (Lines{"flags fn", "flags none", "flags fn", "down M", "up M", "flags none"}));
  // An id the application never asked for is nothing.
  portal.activate("unknown");
  portal.deactivate("unknown");
  portal.activate("dictation");
  // The seventh event has to come from dictation: six were logged before, and the unknown id may
  // add none.
  ASSERT_TRUE(waitForEvents(7));
  EXPECT_EQ(log_.back(), "flags fn");
  // Every activation of a shortcut it asked for was told as it came, repeats too (the paste's
  // check of keys that met a press reads them).
  EXPECT_EQ(activations_, 6 + 3 + 1);
}

TEST_F(PortalKeysTest, ARefusedOrMissingBindingIsSaidPlainly) {
  {
    // Scoped so that the refusing portal has left the bus before the second one takes its place.
    StandInShortcutsPortal portal(bus_.address(),
                                  {.bindAnswer = StandInShortcutsPortal::BindAnswer::refuse});
    auto keys = startKeys();
    ASSERT_TRUE(StandInShortcutsPortal::waitFor([&] { return settled(); }));
    auto s = status();
    EXPECT_EQ(s.state, PortalKeysStatus::State::failed);
    ASSERT_TRUE(s.error);
    EXPECT_EQ(*s.error, ShortcutsPortalError::bindingRefused);
    EXPECT_EQ(shortcutsPortalErrorText(*s.error), "The desktop did not bind Orvindle's shortcuts.");
    EXPECT_FALSE(s.anyBound());
  }
  StandInShortcutsPortal portal(
      bus_.address(),
      {.bindAnswer = StandInShortcutsPortal::BindAnswer::bindAllBut, .leftUnbound = "undo"});
  auto keys = startKeys();
  ASSERT_TRUE(StandInShortcutsPortal::waitFor([&] { return settled(); }));
  auto s = status();
  // One shortcut without a trigger doesn't make the whole binding a failure; the gap shows only in
  // that shortcut's empty trigger.
  EXPECT_EQ(s.state, PortalKeysStatus::State::bound);
  EXPECT_EQ(s.trigger("dictation"), "Ctrl+Alt+D");
  EXPECT_EQ(s.trigger("undo"), "") << "listed without a trigger: shown as not bound";
}

TEST_F(PortalKeysTest, APortalThatGoesAwayReleasesTheHeldKeyAndSaysSo) {
  StandInShortcutsPortal portal(bus_.address(), {});
  auto keys = startKeys();
  ASSERT_TRUE(StandInShortcutsPortal::waitFor([&] { return settled(); }));
  portal.activate("dictation");
  ASSERT_TRUE(waitForEvents(1));
  portal.vanish();
  ASSERT_TRUE(waitForEvents(2));
  EXPECT_EQ(log_, (Lines{"flags fn", "flags none"}));
  // Waited for separately, as the status doesn't travel with the key events and may come after
  // them.
  ASSERT_TRUE(StandInShortcutsPortal::waitFor(
      [&] { return status().state == PortalKeysStatus::State::failed; }));
  EXPECT_EQ(status().error, ShortcutsPortalError::portalGone);
}

TEST_F(PortalKeysTest, WithoutAPortalOrItsShortcutsTheReasonIsNamed) {
  struct PortalCase {
    const char* name;
    std::optional<StandInShortcutsPortal::Options> portal;
    PortalKeysStatus::State state;
    std::optional<ShortcutsPortalError> error;
    std::string firstCall;
  };
  // Registration is tried first even when global shortcuts turn out to be missing. A portal
  // without the host registry is no failure: the session is simply the first call it sees.
  const PortalCase cases[] = {
      {"no portal", std::nullopt, PortalKeysStatus::State::failed, ShortcutsPortalError::noPortal,
       ""},
      {"no global shortcuts", StandInShortcutsPortal::Options{.globalShortcuts = false},
       PortalKeysStatus::State::failed, ShortcutsPortalError::noGlobalShortcuts,
       "Register com.orvindle.Orvindle"},
      {"a portal older than the host registry",
       StandInShortcutsPortal::Options{.hostRegistry = false}, PortalKeysStatus::State::bound,
       std::nullopt, "CreateSession"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before `keys` and inside the loop, so the keys go first, then the portal, and the
    // next case finds the bus without one.
    std::unique_ptr<StandInShortcutsPortal> portal;
    if (c.portal)
      portal = std::make_unique<StandInShortcutsPortal>(bus_.address(), *c.portal);
    {
      std::lock_guard lock(statusLock_);
      // status_ still holds the last case's outcome, which settled() would take for this case's
      // result.
      status_ = {};
    }
    auto keys = startKeys();
    ASSERT_TRUE(StandInShortcutsPortal::waitFor([&] { return settled(); }));
    EXPECT_EQ(status().state, c.state);
    EXPECT_EQ(status().error, c.error);
    if (portal && !c.firstCall.empty()) {
      // front() on an empty list is undefined, so the test stops here if the portal heard nothing.
      ASSERT_FALSE(portal->calls().empty());
      EXPECT_EQ(portal->calls().front(), c.firstCall);
    }
  }
}

} // namespace
} // namespace orv
