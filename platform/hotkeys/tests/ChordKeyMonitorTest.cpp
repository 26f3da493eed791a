#include "platform/hotkeys/ChordKeyMonitor.h"

#include "base/ManualClock.h"
#include "platform/hotkeys/KeyChordCommand.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace orv {
namespace {

// The monitor's events written as a short line each: "flags fn+cmd", "down M fn", "up M".
class ChordKeyMonitorTest : public ::testing::Test {
protected:
  ChordKeyMonitorTest() : monitor_(clock_, {}) {
    KeyMonitor::Handlers h;
    h.onFlagsChanged = [this](const KeyEvent& e) { log_.push_back("flags " + flags(e.flags)); };
    h.onKeyDown = [this](const KeyEvent& e) { log_.push_back("down " + key(e)); };
    h.onKeyUp = [this](const KeyEvent& e) { log_.push_back("up " + key(e)); };
    monitor_.start(std::move(h));
  }

  static std::string flags(uint64_t f) {
    std::string s;
    auto add = [&](uint64_t bit, const char* name) {
      if (f & bit)
        s += (s.empty() ? "" : "+") + std::string(name);
    };
    add(ModifierFlag::control, "ctrl");
    add(ModifierFlag::option, "alt");
    add(ModifierFlag::command, "super");
    add(ModifierFlag::fn, "fn");
    return s.empty() ? "none" : s;
  }
  static std::string key(const KeyEvent& e) {
    std::string name = e.keyCode == KeyCode::m ? "M" : e.keyCode == KeyCode::z ? "Z" : "?";
    return name + " " + flags(e.flags);
  }
  std::vector<std::string> take() {
    clock_.runPending();
    return std::exchange(log_, {});
  }

  ManualClock clock_;
  ChordKeyMonitor monitor_;
  std::vector<std::string> log_;
};

using Lines = std::vector<std::string>;

TEST_F(ChordKeyMonitorTest, EachChordGivesTheEventsOfItsKeysOnX11) {
  monitor_.setUndoKeysEnabled(true);
  struct ChordCase {
    KeyChord chord;
    Lines pressed;
    Lines released;
  };
  const ChordCase cases[] = {
      {KeyChord::dictation, {"flags fn"}, {"flags none"}},
      // Super goes down first, so the gestures see Super+key; the key comes up first.
      {KeyChord::style, {"flags super", "flags super+fn"}, {"flags super", "flags none"}},
      // Alt still held as the key comes up is what marks the take for review.
      {KeyChord::review, {"flags alt", "flags alt+fn"}, {"flags alt", "flags none"}},
      {KeyChord::meeting, {"flags fn", "down M fn"}, {"up M fn", "flags none"}},
      {KeyChord::undo, {"flags ctrl+alt", "down Z ctrl+alt"}, {"up Z ctrl+alt", "flags none"}},
  };
  int64_t t = 1000;
  for (const ChordCase& c : cases) {
    SCOPED_TRACE(std::string(keyChordName(c.chord)));
    monitor_.press(c.chord, t += 10);
    EXPECT_EQ(take(), c.pressed);
    monitor_.release(c.chord, t += 10);
    EXPECT_EQ(take(), c.released);
  }
}

// What sway reports for the hands' order of keys, and the events that follow from it.
TEST_F(ChordKeyMonitorTest, ReleasesTheCompositorLeavesOutEndTheKeyAllTheSame) {
  // Key, then M: sway fires no release of the key after another key went down with it, so M's
  // release ends both, and the next press of the key is a press again.
  monitor_.press(KeyChord::dictation, 10);
  monitor_.press(KeyChord::meeting, 20);
  monitor_.release(KeyChord::meeting, 30);
  EXPECT_EQ(take(), (Lines{"flags fn", "down M fn", "up M fn", "flags none"}));
  monitor_.release(KeyChord::dictation, 40);
  monitor_.press(KeyChord::dictation, 50);
  EXPECT_EQ(take(), (Lines{"flags fn"}));
  // Key, then Super, then the key up: sway fires the release of Super+key.
  monitor_.release(KeyChord::style, 60);
  EXPECT_EQ(take(), (Lines{"flags none"}));
  // Super+key, then Super up first: sway fires the release of the key alone.
  monitor_.press(KeyChord::style, 70);
  monitor_.release(KeyChord::dictation, 80);
  EXPECT_EQ(take(), (Lines{"flags super", "flags super+fn", "flags super", "flags none"}));
  // Key+M with the key let go first: M's release binding still fires, and ends the chord.
  monitor_.press(KeyChord::meeting, 90);
  monitor_.release(KeyChord::dictation, 95); // not sent by sway, but a portal may
  EXPECT_EQ(take(), (Lines{"flags fn", "down M fn", "up M fn", "flags none"}));
  monitor_.release(KeyChord::meeting, 99);
  EXPECT_TRUE(take().empty());
}

TEST_F(ChordKeyMonitorTest, RepeatsStrayAndStaleReleasesAreIgnored) {
  monitor_.release(KeyChord::dictation, 5); // no press before it
  EXPECT_TRUE(take().empty());
  monitor_.press(KeyChord::dictation, 10);
  monitor_.press(KeyChord::dictation, 12);  // a repeat
  monitor_.release(KeyChord::dictation, 9); // older than the press
  EXPECT_EQ(take(), (Lines{"flags fn"}));
  monitor_.release(KeyChord::dictation, 20);
  monitor_.release(KeyChord::dictation, 21); // a second release
  EXPECT_EQ(take(), (Lines{"flags none"}));
  // A press handed over late, after a release stamped later, would leave the key stuck.
  monitor_.release(KeyChord::style, 40);
  monitor_.press(KeyChord::style, 35);
  EXPECT_TRUE(take().empty());
}

// Two commands overtook each other: the next press reached the monitor before the release
// stamped before it, and follows that release; a repeat, stamped before the release, does not.
TEST_F(ChordKeyMonitorTest, APressThatOvertookTheReleaseBeforeItFollowsThatRelease) {
  monitor_.press(KeyChord::dictation, 10);
  monitor_.press(KeyChord::dictation, 30); // a repeat
  monitor_.press(KeyChord::dictation, 60); // the next press, handed over first
  monitor_.release(KeyChord::dictation, 50);
  EXPECT_EQ(take(), (Lines{"flags fn", "flags none", "flags fn"}));
  monitor_.release(KeyChord::dictation, 90);
  EXPECT_EQ(take(), (Lines{"flags none"}));
  monitor_.press(KeyChord::style, 100);
  monitor_.press(KeyChord::style, 130); // a repeat
  monitor_.release(KeyChord::style, 150);
  EXPECT_EQ(take(), (Lines{"flags super", "flags super+fn", "flags super", "flags none"}));
}

// Stamps from the future (the largest a line can hold) count as their arrival, and no line left
// without its release keeps the real keys that follow from counting.
TEST_F(ChordKeyMonitorTest, StampsFromTheFutureNeitherKillTheKeyNorKeepItDown) {
  constexpr int64_t future = std::numeric_limits<int64_t>::max();
  monitor_.release(KeyChord::dictation, future);
  monitor_.press(KeyChord::dictation, KeyChordCommand::monotonicNow() + 1);
  monitor_.release(KeyChord::dictation, KeyChordCommand::monotonicNow() + 1);
  EXPECT_EQ(take(), (Lines{"flags fn", "flags none"}));
  monitor_.press(KeyChord::review, future);
  monitor_.release(KeyChord::review, KeyChordCommand::monotonicNow() + 1);
  EXPECT_EQ(take(), (Lines{"flags alt", "flags alt+fn", "flags alt", "flags none"}));
  // An undo chord pressed and never released would hold Ctrl for every later key.
  monitor_.press(KeyChord::undo, future);
  monitor_.press(KeyChord::dictation, KeyChordCommand::monotonicNow() + 1);
  monitor_.release(KeyChord::dictation, KeyChordCommand::monotonicNow() + 1);
  EXPECT_EQ(take(), (Lines{"flags ctrl+alt", "flags none", "flags fn", "flags none"}));
}

TEST_F(ChordKeyMonitorTest, UndoKeyOnlyWhileATakeOffersUndoAndNothingAfterStop) {
  monitor_.press(KeyChord::undo, 10);
  monitor_.release(KeyChord::undo, 20);
  EXPECT_EQ(take(), (Lines{"flags ctrl+alt", "flags none"}));
  EXPECT_TRUE(monitor_.enableChordGrab(true));
  EXPECT_TRUE(monitor_.isChordGrabEnabled());
  monitor_.press(KeyChord::dictation, 30);
  monitor_.stop(); // work posted before the stop is dropped too
  monitor_.release(KeyChord::dictation, 40);
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(monitor_.isRunning());
  EXPECT_FALSE(monitor_.isChordGrabEnabled());
}

TEST_F(ChordKeyMonitorTest, PressesFromOtherThreadsArriveOnTheExecutorInOrder) {
  std::thread([this] { monitor_.press(KeyChord::review, 10); }).join();
  std::thread([this] { monitor_.release(KeyChord::review, 20); }).join();
  EXPECT_TRUE(log_.empty()); // nothing ran on the calling threads
  EXPECT_EQ(take(), (Lines{"flags alt", "flags alt+fn", "flags alt", "flags none"}));
}

TEST(ChordKeyNames, NamesRoundTripAndTheKeyDefaultsToRightCtrl) {
  for (KeyChord chord : allKeyChords)
    EXPECT_EQ(keyChordNamed(keyChordName(chord)), chord);
  EXPECT_FALSE(keyChordNamed("Dictation"));
  EXPECT_FALSE(keyChordNamed(""));
  ManualClock clock;
  EXPECT_EQ(ChordKeyMonitor(clock, {}).fnKeyName(), "Control_R");
  EXPECT_EQ(ChordKeyMonitor(clock, {"F13"}).fnKeyName(), "F13");
}

} // namespace
} // namespace orv
