// The dictation scenes' scripts on the manual clock: the step runner, the word pace, the fn fn
// cycle's states and the command-fn scene's alternating applications, stopping and reduce motion.
#include "app/onboarding/scenes/OnbStep.h"
#include "app/onboarding/scenes/OnboardingCmdFnTimeline.h"
#include "app/onboarding/scenes/OnboardingFnFnTimeline.h"
#include "base/ManualClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace orv {
namespace {

using std::chrono::milliseconds;

// Advances `clock` to `ms` milliseconds after `start`.
void advanceTo(ManualClock& clock, TimePoint start, long long ms) {
  // `ms` counts from `start`, not from the current time, so only the remaining distance is
  // advanced and calls must come in rising order.
  clock.advance(start + milliseconds(ms) - clock.now());
}

// Each case runs its steps on a fresh clock and token, writes down the letters in the order they
// ran, and compares that string and the completion time with the expected ones.
TEST(RunSteps, PlaysInTimeOrderAndStopsWhenCancelled) {
  struct Case {
    const char* name;
    std::vector<std::pair<long long, std::string>> steps;
    // Cancel the token when this step runs ("" never); or at this time ms (< 0 never).
    std::string cancelInside;
    long long cancelAt;
    std::string expected;
    long long doneAt; // -1: done never called
  };
  // Offsets are absolute: with A at 300 and B and C at 100, B and C run first in their listed
  // order, and completion comes at 300, not at the 500 that summed gaps would give.
  const std::vector<Case> cases = {
      {"sorted stably, offsets not gaps", {{300, "A"}, {100, "B"}, {100, "C"}}, "", -1, "BCA", 300},
      {"cancelled in the sleep before A", {{300, "A"}, {100, "B"}, {100, "C"}}, "", 200, "BC", -1},
      {"cancelled between equal times", {{300, "A"}, {100, "B"}, {100, "C"}}, "B", -1, "B", -1},
      {"empty", {}, "", -1, "", 0},
      {"negative and zero at once", {{-5, "N"}, {0, "Z"}, {40, "L"}}, "", -1, "NZL", 40},
      {"cancelled before the first", {{0, "Z"}}, "", 0, "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ManualClock clock;
    const TimePoint start = clock.now();
    CancellationToken token;
    std::string ran;
    std::vector<long long> ranAt;
    // Stays at -1 unless the completion runs, which is how the cancelled cases show that
    // completion is skipped.
    long long doneAt = -1;
    std::vector<OnbStep> steps;
    for (const auto& [ms, name] : c.steps)
      steps.push_back({ms, [&, name = name] {
                         ran += name;
                         ranAt.push_back((clock.now() - start) / milliseconds(1));
                         // Cancelling from inside B must also hold back C, although both are due
                         // at the same 100 ms.
                         if (name == c.cancelInside)
                           token.cancel();
                       }});
    // Zero cancels before runSteps is called, so even a step due at 0 must not run. A positive
    // time cancels from a timer on the same clock, for example at 200, after B and C but before A
    // at 300.
    if (c.cancelAt == 0)
      token.cancel();
    else if (c.cancelAt > 0)
      clock.postAfter(milliseconds(c.cancelAt), [&] { token.cancel(); });
    EXPECT_NO_THROW(
        runSteps(steps, clock, token, [&] { doneAt = (clock.now() - start) / milliseconds(1); }));
    // 1000 ms lies well past the latest step in the table, at 300.
    advanceTo(clock, start, 1000);
    EXPECT_EQ(ran, c.expected);
    EXPECT_EQ(doneAt, c.doneAt);
    // Steps run at their own time: never earlier, and those at or before 0 before any sleep.
    for (std::size_t i = 0; i < ranAt.size(); ++i)
      EXPECT_EQ(ranAt[i], std::max(0LL, [&] {
                  // Finds the step's offset by its letter, which works because letters are unique
                  // within a case. The surrounding max turns N's -5 into 0, the earliest time a
                  // step can run.
                  for (const auto& [ms, name] : c.steps)
                    if (name == std::string(1, ran[i]))
                      return ms;
                  return 0LL;
                }()));
    // A cancelled run leaves no live timer behind.
    clock.advanceSeconds(10);
    EXPECT_EQ(ran, c.expected);
  }
}

// Checks that the word count and interval place the last word just before the closing tap, for the
// fixed text and for messages whose length depends on the name.
TEST(DictationScripts, WordPace) {
  EXPECT_EQ(OnboardingFnFnTimeline::wordCount(), 11);
  EXPECT_EQ(OnboardingFnFnTimeline::wordInterval(11), 260);
  EXPECT_EQ(OnboardingFnFnTimeline::firstWordMs + 10 * 260, 4100);
  // One word has no gap but is paced as if it had one; 2602 words have 2601 gaps, more than the
  // 2600 ms available, so the interval falls to 0.
  EXPECT_EQ(OnboardingFnFnTimeline::wordInterval(1), 2600);
  EXPECT_EQ(OnboardingFnFnTimeline::wordInterval(2602), 0);

  using Cmd = OnboardingCmdFnTimeline;
  struct Case {
    int row;
    std::string name;
    int words;
    long long interval, last;
  };
  // The first word comes at 1350 ms and 2750 ms are shared out: 19 words have 18 gaps of 152 ms,
  // ending at 1350 + 2736 = 4086. The dropped remainder explains why some rows end short of 4100.
  // In row 1 each word of the name adds to the count, from 23 with no name to 26 with three.
  for (const Case& c : std::vector<Case>{{0, "Jo", 19, 152, 4086},
                                         {1, "Jo", 24, 119, 4087},
                                         {1, "", 23, 125, 4100},
                                         {1, "Mary Ann Lee", 26, 110, 4100}}) {
    SCOPED_TRACE(c.name);
    const std::string message = Cmd::message(c.row, c.name);
    EXPECT_EQ(Cmd::wordCount(message), c.words);
    EXPECT_EQ(Cmd::wordInterval(c.words), c.interval);
    EXPECT_EQ(Cmd::firstWordMs + (c.words - 1) * c.interval, c.last);
  }
  EXPECT_EQ(Cmd::wordInterval(2752), 0);
  // The name is plain text, put only where the e-mail is signed.
  const std::string empty = Cmd::message(1, "");
  // The signature line is 14 characters long with its newline, so without a name the message ends
  // right after it.
  EXPECT_EQ(empty.substr(empty.size() - 14), "Kind regards,\n");
  // Characters that look like a pattern, a placeholder or an escape must come through unchanged.
  EXPECT_EQ(Cmd::message(1, "$1 {me} \\n").substr(empty.size()), "$1 {me} \\n");
  // The first row's message has no place for the name and stays as it is stored.
  EXPECT_EQ(Cmd::message(0, "Jo"), Cmd::rows()[0].message);
  EXPECT_EQ(std::string(Cmd::row(1).appName), "Google Chrome");
  EXPECT_EQ(std::string(Cmd::row(2).appName), "WhatsApp");
}

// Walks one full cycle and part of the next, checking the whole state at chosen moments, then
// stops and restarts the timeline.
TEST(DictationScripts, FnFnCycleStates) {
  ManualClock clock;
  struct Change {
    long long ms;
    bool animated;
  };
  std::vector<Change> changes;
  const TimePoint start = clock.now();
  OnboardingFnFnTimeline timeline(
      clock, [] { return false; },
      [&](const auto&, const auto&, std::optional<TimingCurve> curve) {
        // Times are measured from the test's start, so the second cycle's step at 1150 is recorded
        // as 10750 and does not mix with the first.
        changes.push_back({(clock.now() - start) / milliseconds(1), curve.has_value()});
      });
  // The opening reset finds a state already at its defaults, so no change is reported at 0; the
  // first one is the label at 500.
  timeline.start();
  using P = OnbPillPhase;
  struct Row {
    long long ms;
    std::optional<std::string> label;
    bool down, live, pill;
    P phase;
    int seconds;
    bool hint;
    int words;
    bool listening;
  };
  const std::optional<std::string> none;
  // Word counts follow the 260 ms pace from 1500: by 2150 the words at 1500, 1760 and 2020 have
  // landed, which makes 3. After 6600 only the pill is hidden; phase, seconds and words keep their
  // values until the reset at 9600.
  const std::vector<Row> rows = {
      {0, none, false, false, false, P::recording, 0, false, 0, false},
      {600, "tap tap", true, false, false, P::recording, 0, false, 0, false},
      {1020, "tap tap", false, false, false, P::recording, 0, false, 0, false},
      {1150, none, false, true, true, P::recording, 0, false, 0, true},
      {2150, none, false, true, true, P::recording, 1, true, 3, true},
      {3150, none, false, true, true, P::recording, 2, true, 7, true},
      {4150, none, false, true, true, P::recording, 3, true, 11, true},
      {4450, "tap", true, true, true, P::recording, 3, true, 11, true},
      {4700, none, false, false, true, P::processing, 3, false, 11, false},
      {5500, none, false, false, true, P::done, 3, false, 11, false},
      {6600, none, false, false, false, P::done, 3, false, 11, false},
      {9599, none, false, false, false, P::done, 3, false, 11, false},
      {9600, none, false, false, false, P::recording, 0, false, 0, false}, // the next cycle
      {9600 + 2150, none, false, true, true, P::recording, 1, true, 3, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.ms);
    advanceTo(clock, start, r.ms);
    const auto& s = timeline.state();
    EXPECT_EQ(s.tapsLabel, r.label);
    EXPECT_EQ(s.fnDown, r.down);
    EXPECT_EQ(s.fnLive, r.live);
    EXPECT_EQ(s.pillOn, r.pill);
    EXPECT_EQ(s.phase, r.phase);
    EXPECT_EQ(s.seconds, r.seconds);
    EXPECT_EQ(s.hintOn, r.hint);
    EXPECT_EQ(s.wordCount, r.words);
    EXPECT_EQ(s.listening, r.listening);
  }
  EXPECT_EQ(timeline.cycle(), 2);
  // Resets and words change at once; the taps, keys and pill inside their animations. At 1150
  // two changes, one after the other.
  for (const Change& c : changes)
    if (c.ms == 0 || c.ms == 9600)
      EXPECT_FALSE(c.animated) << c.ms;
  // The label and the pill change separately here, each with its own curve, so two animated
  // reports are expected.
  int at1150 = 0;
  for (const Change& c : changes)
    at1150 += c.ms == 1150 && c.animated;
  EXPECT_EQ(at1150, 2);

  // Hidden mid-cycle: nothing more runs, not even the next cycle.
  timeline.stop();
  // This is a copy, so later changes to the timeline's state would show up against it.
  const auto frozen = timeline.state();
  const std::size_t count = changes.size();
  // Thirty seconds would cover three further cycles of 9.6 s.
  clock.advanceSeconds(30);
  EXPECT_EQ(timeline.state(), frozen);
  EXPECT_EQ(changes.size(), count);
  // Shown again: from the start.
  timeline.start();
  // The reset happens inside start(), before the clock moves.
  EXPECT_EQ(timeline.state(), OnboardingFnFnTimeline::State());
  // Advances relative to the restart, because the new cycle counts its offsets from there and not
  // from `start`.
  clock.advance(milliseconds(600));
  EXPECT_TRUE(timeline.state().fnDown);
}

// Follows the script over three cycles of 8800 ms with no change callback, reading the state
// directly.
TEST(DictationScripts, CmdFnAlternatesApplicationsAndStopsWithoutSwitching) {
  ManualClock clock;
  const TimePoint start = clock.now();
  OnboardingCmdFnTimeline timeline("Jo", clock, [] { return false; }, {});
  timeline.start();
  // Moves the clock as well as reading, so the calls must go forward in time; checks through
  // timeline.state() look at the same moment again.
  auto at = [&](long long ms) {
    advanceTo(clock, start, ms);
    return timeline.state();
  };
  EXPECT_EQ(at(0).appIndex, 0);
  EXPECT_TRUE(at(500).cmdDown);
  EXPECT_FALSE(timeline.state().fnDown);
  EXPECT_TRUE(at(950).pillOn);
  EXPECT_FALSE(timeline.state().badgeOn);
  EXPECT_TRUE(at(1250).badgeOn);
  // The last of the 19 words lands at this time, as the word pace test works out.
  EXPECT_EQ(at(4086).wordCount, 19);
  EXPECT_EQ(timeline.state().seconds, 3);
  auto s = at(4300);
  EXPECT_FALSE(s.cmdDown || s.fnDown || s.listening);
  EXPECT_EQ(s.phase, OnbPillPhase::processing);
  EXPECT_EQ(at(5100).phase, OnbPillPhase::done);
  s = at(6000);
  EXPECT_FALSE(s.pillOn || s.badgeOn || s.sent);
  EXPECT_TRUE(at(6300).sent);
  // Second cycle: Gmail, reset without the sent message.
  s = at(8800);
  EXPECT_EQ(s.appIndex, 1);
  EXPECT_FALSE(s.sent);
  EXPECT_EQ(s.wordCount, 0);
  EXPECT_EQ(std::string(OnboardingCmdFnTimeline::row(s.appIndex).appName), "Google Chrome");
  // The second cycle types the 24-word message, whose last word comes 4087 ms after that cycle
  // begins.
  EXPECT_EQ(at(8800 + 4087).wordCount, 24);
  EXPECT_NE(timeline.currentMessage().find("Kind regards,\nJo"), std::string::npos);
  EXPECT_EQ(at(2 * 8800).appIndex, 0);
  // Hidden in the middle of the third cycle: no later step and no switch of application.
  advanceTo(clock, start, 2 * 8800 + 3000);
  timeline.stop();
  const auto frozen = timeline.state();
  // Long enough for two more cycle starts if the stopped run were still alive.
  clock.advanceSeconds(20);
  EXPECT_EQ(timeline.state(), frozen);
  EXPECT_EQ(timeline.state().appIndex, 0);
}

TEST(DictationScripts, ReduceMotionShowsOneStillPicture) {
  ManualClock clock;
  bool reduce = true;
  OnboardingFnFnTimeline fn(clock, [&] { return reduce; }, {});
  // Both timelines read the same flag by reference, so they would notice its later change if they
  // asked again.
  OnboardingCmdFnTimeline cmd("Jo", clock, [&] { return reduce; }, {});
  fn.start();
  cmd.start();
  reduce = false; // read once, at the start: nothing wakes
  clock.advanceSeconds(30);
  EXPECT_TRUE(fn.isStill());
  // All defaults except the word count: the text is complete, while the pill, keys and labels stay
  // off.
  OnboardingFnFnTimeline::State still;
  still.wordCount = 11;
  EXPECT_EQ(fn.state(), still);
  OnboardingCmdFnTimeline::State chat;
  chat.wordCount = 19;
  EXPECT_EQ(cmd.state(), chat);
  // A still scene must leave no timer waiting, not merely one that changes nothing.
  EXPECT_EQ(clock.pendingTimers(), 0u);
}

} // namespace
} // namespace orv
