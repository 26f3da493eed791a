// The quit's wait for what is still recording, on a manual clock: it ends as soon as the
// recordings are saved, never later than the time it allows, and at once when asked again
// unless recorded audio is still on its way to where it is kept.
#include "app/shell/OrderlyQuit.h"

#include "base/ManualClock.h"

#include <gtest/gtest.h>

#include <optional>

namespace orv {
namespace {

struct Held {
  bool recording = false;
  bool audioOnItsWay = false;
  int finishes = 0;
  int timeOuts = 0;
  OrderlyQuit::Work work(const std::string& name) {
    return {name, [this] { return recording; }, [this] { ++finishes; }, [this] { ++timeOuts; },
            [this] { return audioOnItsWay; }};
  }
};

class OrderlyQuitTest : public ::testing::Test {
protected:
  ManualClock clock;
  std::optional<int> exited;
  int exits = 0;
  OrderlyQuit quit{clock,
                   [this](int status) {
                     exited = status;
                     ++exits;
                   },
                   25};
  Held meeting, screen, take;
  void SetUp() override {
    quit.add(meeting.work("meeting"));
    quit.add(screen.work("full-screen recording"));
    quit.add(take.work("take"));
  }
};

TEST_F(OrderlyQuitTest, NothingRecordingQuitsAtOnceKeepingWhatNeedsNoWait) {
  int keeps = 0;
  OrderlyQuit q{clock, [this](int status) { exited = status; }, 25};
  q.add({"take", [] { return false; }, {}, {}, {}, [&] { ++keeps; }});
  q.request();
  EXPECT_EQ(exited, 0);
  EXPECT_EQ(keeps, 1);
  quit.request();
  EXPECT_EQ(meeting.finishes + screen.finishes, 0);
}

TEST_F(OrderlyQuitTest, ARecordingIsFinishedOnceAndTheQuitWaitsUntilItIsSaved) {
  meeting.recording = true;
  quit.request();
  EXPECT_FALSE(exited);
  EXPECT_TRUE(quit.isWaiting());
  EXPECT_EQ(meeting.finishes, 1);
  EXPECT_EQ(screen.finishes, 0); // nothing held there
  clock.advanceSeconds(10);
  EXPECT_FALSE(exited);
  EXPECT_EQ(meeting.finishes, 1);
  meeting.recording = false; // saved
  clock.advanceSeconds(OrderlyQuit::checkInterval);
  EXPECT_EQ(exited, 0);
  clock.advanceSeconds(30);
  EXPECT_EQ(exits, 1);
}

TEST_F(OrderlyQuitTest, ASaveThatTakesTooLongEndsAtTheBound) {
  meeting.recording = screen.recording = true;
  quit.request();
  EXPECT_EQ(meeting.finishes, 1);
  EXPECT_EQ(screen.finishes, 1);
  screen.recording = false;
  clock.advanceSeconds(24.9);
  EXPECT_FALSE(exited);
  clock.advanceSeconds(0.2);
  EXPECT_EQ(exited, 0);
  EXPECT_EQ(exits, 1);
  // Only what was still unsaved hears that the time ran out (a take keeps its audio then).
  EXPECT_EQ(meeting.timeOuts, 1);
  EXPECT_EQ(screen.timeOuts, 0);
}

TEST_F(OrderlyQuitTest, AskingAgainWhileItWaitsQuitsAtOnce) {
  screen.recording = true;
  quit.request();
  EXPECT_FALSE(exited);
  quit.request(); // a second Ctrl+Q or SIGTERM
  EXPECT_EQ(exited, 0);
  EXPECT_EQ(screen.finishes, 1);
  clock.advanceSeconds(30);
  EXPECT_EQ(exits, 1);
}

// A second request a few milliseconds after the first (a logout's SIGTERM and SIGHUP) while a
// take's audio is still coming back from the recorder waits until it is kept, then ends; the
// take, cut short, hears it (it keeps its audio for the next start). Never past the bound.
TEST_F(OrderlyQuitTest, AskingAgainWaitsForRecordedAudioToBeKept) {
  for (const bool keptInTime : {true, false}) {
    SCOPED_TRACE(keptInTime ? "kept" : "never kept");
    Held late;
    std::optional<int> ended;
    OrderlyQuit q{clock, [&](int status) { ended = status; }, 10};
    q.add(late.work("take"));
    late.recording = late.audioOnItsWay = true;
    q.request();
    clock.advanceSeconds(0.005);
    q.request();
    EXPECT_FALSE(ended);
    clock.advanceSeconds(0.2);
    EXPECT_FALSE(ended);
    if (keptInTime) {
      late.audioOnItsWay = false; // kept; its text is still being made
      clock.advanceSeconds(OrderlyQuit::checkInterval);
      EXPECT_EQ(ended, 0);
      EXPECT_EQ(late.timeOuts, 1);
    } else {
      clock.advanceSeconds(9.7);
      EXPECT_FALSE(ended);
      clock.advanceSeconds(0.2);
      EXPECT_EQ(ended, 0);
    }
    EXPECT_EQ(late.finishes, 1);
  }
}

} // namespace
} // namespace orv
