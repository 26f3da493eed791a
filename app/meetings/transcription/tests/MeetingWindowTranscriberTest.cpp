/*
 * Drives the window transcriber with a manual clock and a provider that plays back scripted
 * replies, so a 20 second deadline or an 11 second retry passes without real waiting. A test
 * creates window files, queues replies under their file names, hands the windows over and then
 * calls the fixture's finish(), which moves the clock until the outcome arrives. Replies have to
 * be queued before the call that uses them, since a call with an empty queue succeeds with no
 * segments. The fixture also collects log lines, which several tests read to see which retries
 * took place.
 */
#include "app/meetings/transcription/MeetingWindowTranscriber.h"

#include "base/Log.h"
#include "base/ManualClock.h"

#include <deque>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>

namespace orv {
namespace {

using Segments = std::vector<MeetingSegment>;

struct ScriptedTrackError : std::runtime_error {
  ScriptedTrackError() : std::runtime_error("the recogniser failed") {}
};

// Answers each file's calls in turn after a scripted delay on the manual clock; a reply
// without segments fails. Unscripted calls answer an empty list at once.
class ScriptedTrackProvider final : public MeetingTrackProvider {
public:
  struct Reply {
    double delay = 0;
    std::optional<Segments> segments;
  };
  explicit ScriptedTrackProvider(ManualClock& clock) : clock_(clock) {}
  std::string name() const override { return "scripted"; }
  void transcribe(const std::filesystem::path& file, Cancellable cancel, Completion done) override {
    std::string name = file.filename().string();
    calls.push_back(name);
    Reply reply{0, Segments{}};
    // Replies are used up in call order, so a track scripted twice gives the first to the window's
    // own call and the second to its retry.
    if (auto& queue = script[name]; !queue.empty()) {
      reply = queue.front();
      queue.pop_front();
    }
    clock_.postAfter(seconds(reply.delay), [this, name, cancel, reply, done] {
      // Cancellation is read when the answer is due, not when the call starts, and done still runs
      // afterwards. A late answer therefore really reaches the transcriber, which has to ignore
      // it.
      if (cancel.isCancelled())
        cancelled.insert(name);
      if (reply.segments)
        done(Outcome<Segments>::success(*reply.segments));
      else
        done(Outcome<Segments>::failure(ScriptedTrackError{}));
    });
  }

  std::map<std::string, std::deque<Reply>> script;
  std::vector<std::string> calls;
  std::set<std::string> cancelled;

private:
  ManualClock& clock_;
};

class MeetingWindowTranscriberTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test name keep test processes that run side by side out of each
    // other's files.
    folder = std::filesystem::temp_directory_path() /
             ("orv-window-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The sink captures the fixture, so TearDown replaces it before the fixture goes away.
    Log::setSink([this](const std::string& line) { lines.push_back(line); });
  }
  void TearDown() override {
    Log::setSink({});
    std::filesystem::remove_all(folder);
  }

  MeetingWindowTranscriber::Window window(int index, double startOffset) {
    MeetingWindowTranscriber::Window w;
    w.index = index;
    w.startOffset = startOffset;
    w.micURL = folder / ("w" + std::to_string(index) + "_me.m4a");
    w.systemURL = folder / ("w" + std::to_string(index) + "_them.m4a");
    std::ofstream(w.micURL) << "audio";
    std::ofstream(w.systemURL) << "audio";
    return w;
  }
  void script(const std::filesystem::path& file, ScriptedTrackProvider::Reply reply) {
    provider.script[file.filename().string()].push_back(std::move(reply));
  }
  // One-second steps let a retry that starts in one step be answered in a later one. After 120
  // steps without an outcome the expectation fails instead of the test hanging, and an empty
  // outcome is returned.
  WindowOutcome finish() {
    std::optional<WindowOutcome> result;
    transcriber.finish([&](WindowOutcome outcome) { result = std::move(outcome); });
    for (int i = 0; i < 120 && !result; ++i)
      clock.advanceSeconds(1);
    EXPECT_TRUE(result) << "finish never completed";
    return result.value_or(WindowOutcome{});
  }
  bool logged(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  std::filesystem::path folder;
  std::vector<std::string> lines;
  // Files that the sound check given to the transcriber reports as having sound. The check looks
  // here when it is asked, so a test can add files after construction.
  std::set<std::filesystem::path> loud;
  // Declared before the provider and the transcriber because both are built from it; members are
  // constructed in this order and destroyed in reverse.
  ManualClock clock;
  ScriptedTrackProvider provider{clock};
  // The last value is a track's deadline in seconds: a reply due after 30 misses it, one due after
  // 2 does not.
  MeetingWindowTranscriber transcriber{
      {&clock, &clock, &provider,
       [this](const std::filesystem::path& f) { return loud.contains(f); }, 20.0}};
};

TEST_F(MeetingWindowTranscriberTest, NothingHeardGivesAnEmptyOutcomeAndNoLine) {
  transcriber.beginMeeting();
  EXPECT_EQ(finish(), WindowOutcome{});
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(transcriber.summaryLine());
}

// The late window's times move by its start of 25, so 10 to 12 becomes 35 to 37. Its mic text
// repeats "should ship it" from the end of the early one, which leaves "today".
TEST_F(MeetingWindowTranscriberTest, WindowsAreStitchedInStartOrderOnTheMeetingTimeline) {
  transcriber.beginMeeting();
  // The window with the higher index starts first.
  auto early = window(7, 0);
  auto late = window(3, 25);
  script(early.micURL, {1, Segments{{20, 29, "so we should ship it"}}});
  script(late.micURL, {1, Segments{{0.5, 4, "should ship it today"}}});
  script(early.systemURL, {1, Segments{{2, 5, "hello there"}}});
  script(late.systemURL, {1, Segments{{10, 12, "bye now"}}});
  // Handing over the later window first shows that the order comes from startOffset and not from
  // arrival.
  transcriber.windowReady(late);
  transcriber.windowReady(early);
  WindowOutcome outcome = finish();

  ASSERT_EQ(outcome.you.size(), 2u);
  EXPECT_EQ(outcome.you[0].text, "so we should ship it");
  EXPECT_EQ(outcome.you[1].text, "today");
  EXPECT_EQ(outcome.them, (Segments{{2, 5, "hello there"}, {35, 37, "bye now"}}));
  EXPECT_TRUE(outcome.anyWindowStarted);
  EXPECT_EQ(outcome.failedWindowCount, 0);
  EXPECT_EQ(transcriber.heardTracks(), 4);
  EXPECT_TRUE(logged("[MeetingWindow] summary: windows 2, tracks heard 4, missed the deadline 0"));
  EXPECT_FALSE(std::filesystem::exists(early.micURL)) << "transcribed tracks are removed";
}

// None of the four tracks is scripted, so they all succeed with an empty list and count as heard.
// One of them is in loud, which is why the line about a track with sound appears once.
TEST_F(MeetingWindowTranscriberTest, AnEmptyTrackCountsAsHeardAndIsNotRetried) {
  transcriber.beginMeeting();
  auto quiet = window(0, 0);
  auto silent = window(1, 25);
  loud.insert(quiet.micURL);
  transcriber.windowReady(quiet);
  transcriber.windowReady(silent);
  WindowOutcome outcome = finish();
  EXPECT_EQ(outcome.failedWindowCount, 0);
  EXPECT_EQ(transcriber.heardTracks(), 4);
  EXPECT_EQ(
      std::count(lines.begin(), lines.end(), "[MeetingWindow] heard nothing in a track with sound"),
      1);
  EXPECT_FALSE(std::any_of(lines.begin(), lines.end(),
                           [](const auto& l) { return l.find("retrying") != std::string::npos; }));
}

TEST_F(MeetingWindowTranscriberTest, AMissedDeadlineStaysMissedAndTheRetryRecoversIt) {
  transcriber.beginMeeting();
  auto w = window(0, 25);
  script(w.micURL, {30, Segments{{1, 2, "too late"}}});
  script(w.micURL, {30, std::nullopt}); // the window's own mic call misses too
  script(w.micURL, {2, Segments{{1, 2, "in time"}}});
  script(w.systemURL, {1, Segments{{3, 4, "them"}}});

  std::optional<Outcome<Segments>> first;
  // This direct call takes the first mic reply. It fails at 20 seconds, and the reply due at 30
  // arrives during the next 15, when the result must stay as it was.
  transcriber.transcribeTrack(w.micURL, [&](Outcome<Segments> o) { first = o; });
  clock.advanceSeconds(20);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->failedWith<DeadlineExceeded>());
  clock.advanceSeconds(15); // the late answer changes nothing
  EXPECT_TRUE(first->failedWith<DeadlineExceeded>());
  EXPECT_TRUE(provider.cancelled.contains(w.micURL.filename().string()))
      << "the loser of the race is cancelled";
  EXPECT_EQ(transcriber.timedOutTracks(), 1);

  transcriber.windowReady(w);
  // 25 seconds go past the window's own deadline but not as far as its second mic reply, due at
  // 30. The system track was answered after 1, so the window is recorded with its mic side
  // missing.
  clock.advanceSeconds(25);
  ASSERT_TRUE(transcriber.heard().contains(0));
  EXPECT_FALSE(transcriber.heard().at(0).you);
  EXPECT_TRUE(std::filesystem::exists(w.micURL)) << "a failed track waits for the retry";

  WindowOutcome outcome = finish();
  EXPECT_TRUE(logged("[MeetingWindow] retrying 1 window(s) with a failed track"));
  EXPECT_TRUE(logged("[MeetingWindow] 0 retry recovered"));
  EXPECT_EQ(outcome.you, (Segments{{26, 27, "in time"}}));
  EXPECT_EQ(outcome.them, (Segments{{28, 29, "them"}}));
  EXPECT_EQ(outcome.failedWindowCount, 0);
  EXPECT_FALSE(std::filesystem::exists(w.micURL));
  // The two misses are the direct call and the window's own mic call; the two tracks heard are the
  // system track and the retried mic track.
  EXPECT_TRUE(logged("[MeetingWindow] summary: windows 1, tracks heard 2, missed the deadline 2"));
}

// The first window's retry takes 11 seconds, which uses up the retry budget before the second
// window gets its turn. Both then count as failed, and their files are deleted all the same.
TEST_F(MeetingWindowTranscriberTest, TheRetryBudgetLetsTheRestGoAndDeletesTheirFiles) {
  transcriber.beginMeeting();
  auto first = window(0, 0);
  auto second = window(1, 25);
  script(first.micURL, {0, std::nullopt});
  script(first.micURL, {11, std::nullopt}); // the retry fails again after 11 s
  script(second.systemURL, {0, std::nullopt});
  transcriber.windowReady(first);
  transcriber.windowReady(second);
  clock.advanceSeconds(1);

  WindowOutcome outcome = finish();
  EXPECT_TRUE(logged("[MeetingWindow] retrying 2 window(s) with a failed track"));
  EXPECT_TRUE(logged("[MeetingWindow] 0 retry failed again"));
  EXPECT_TRUE(logged("[MeetingWindow] retry budget spent, letting the rest go"));
  EXPECT_FALSE(logged("[MeetingWindow] 1 retry failed again"));
  EXPECT_EQ(std::count(provider.calls.begin(), provider.calls.end(),
                       second.systemURL.filename().string()),
            1)
      << "the second window is not retried";
  for (const auto& f : {first.micURL, first.systemURL, second.micURL, second.systemURL})
    EXPECT_FALSE(std::filesystem::exists(f)) << f;
  EXPECT_EQ(outcome.failedWindowCount, 2);
  EXPECT_EQ(outcome.failedWindowStarts, (std::vector<double>{0, 25}));
}

// Two failures cover the window's own call and its single retry. A third call would find the queue
// empty and succeed, so a failed count still at 1 after the second finish shows that none was
// made.
TEST_F(MeetingWindowTranscriberTest, AWindowIsRetriedOnceOverAllFinishCalls) {
  transcriber.beginMeeting();
  auto w = window(4, 50);
  script(w.systemURL, {0, std::nullopt});
  script(w.systemURL, {0, std::nullopt});
  transcriber.windowReady(w);
  EXPECT_EQ(finish().failedWindowStarts, std::vector<double>{50});
  EXPECT_TRUE(logged("[MeetingWindow] 4 retry failed again"));
  lines.clear();
  WindowOutcome again = finish();
  EXPECT_EQ(again.failedWindowCount, 1);
  EXPECT_FALSE(std::any_of(lines.begin(), lines.end(),
                           [](const auto& l) { return l.find("retry") != std::string::npos; }));
}

// The mic fails at once, and finish starts a retry that needs 5 seconds. After 2 of them a new
// meeting begins: the waiting caller still gets a result, but the stale retry must leave files,
// log and counts alone.
TEST_F(MeetingWindowTranscriberTest, ANewMeetingMakesRunningWorkStale) {
  transcriber.beginMeeting();
  auto w = window(0, 0);
  script(w.micURL, {0, std::nullopt});
  script(w.micURL, {5, Segments{{1, 2, "late"}}});
  transcriber.windowReady(w);
  clock.advanceSeconds(1);
  std::optional<WindowOutcome> result;
  transcriber.finish([&](WindowOutcome o) { result = o; });
  clock.advanceSeconds(2);
  ASSERT_FALSE(result);
  // Cleared here so that the line announcing the retry does not count against the check for
  // silence below.
  lines.clear();
  transcriber.beginMeeting(); // the retry still running comes back stale
  clock.advanceSeconds(10);
  ASSERT_TRUE(result);
  EXPECT_TRUE(provider.cancelled.contains(w.micURL.filename().string()));
  EXPECT_TRUE(std::filesystem::exists(w.micURL)) << "a stale retry deletes nothing";
  EXPECT_TRUE(lines.empty()) << "a stale retry prints nothing";
  EXPECT_TRUE(transcriber.heard().empty());
  EXPECT_EQ(transcriber.heardTracks(), 0);
  EXPECT_EQ(transcriber.generation(), 2);
}

} // namespace
} // namespace orv
