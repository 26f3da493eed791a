/*
 * Races a piece of work against a time budget through withTimeout and checks what reaches the
 * caller, when, and that it is resumed one time. A ManualClock is passed for both clock arguments,
 * so nothing runs until a test moves it on and the moment of each resume is exact. The table
 * covers both winners and the tie, later tests the sleeping timer, work that answers or throws as
 * it starts, and the rounding of budgets. The last test brings in a real thread, because the
 * manual clock alone cannot make two sides finish together.
 */
#include "app/dictation/styler/WithTimeout.h"
#include "base/ManualClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace orv;
using namespace orv::OnDeviceStyler;

namespace {

struct Seen {
  int calls = 0;
  std::optional<Outcome<std::string>> outcome;
  Duration at{};
};

// Work that answers `after` seconds after it starts, with a value or (`fails`) an error.
TimedWork<std::string> answering(ManualClock& clock, double after, bool fails,
                                 Cancellable* seenCancel = nullptr) {
  // The clock is held by reference and must outlive the work. `seenCancel` is filled when the work
  // starts, not when answering() is called.
  return [&clock, after, fails, seenCancel](Cancellable cancelled, Resume<std::string> done) {
    if (seenCancel)
      *seenCancel = cancelled;
    clock.postAfter(seconds(after), [done, fails] {
      done(fails ? Outcome<std::string>::failure(std::runtime_error("model failed"))
                 : Outcome<std::string>::success("answer"));
    });
  };
}

// Reduces an outcome to one word so that the table can tell a time-out from the work's own failure
// by comparing strings.
std::string describe(const Outcome<std::string>& o) {
  if (o.ok())
    return o.value();
  return o.failedWith<TimedOut>() ? "timed out" : "error";
}

} // namespace

TEST(WithTimeout, TheFirstSideWinsAndTheCallerIsResumedOnce) {
  // A tie goes to the budget: 1.2 against 1.2 gives "timed out". With a budget of 0 even work of
  // one millisecond loses, at time 0.
  struct Case {
    std::string label;
    double budget, workTakes;
    bool fails;
    std::string want;
    double resumedAt;
  } cases[] = {
      {"value before the budget", 1.2, 0.4, false, "answer", 0.4},
      {"budget before the value", 1.2, 2.0, false, "timed out", 1.2},
      {"error before the budget", 1.2, 0.1, true, "error", 0.1},
      {"both at the same instant", 1.2, 1.2, false, "timed out", 1.2},
      {"no budget at all", 0, 0.001, false, "timed out", 0},
  };
  for (const auto& c : cases) {
    ManualClock clock;
    const TimePoint start = clock.now();
    Seen seen;
    Cancellable workCancel;
    withTimeout<std::string>(clock, clock, c.budget,
                             answering(clock, c.workTakes, c.fails, &workCancel),
                             [&](Outcome<std::string> o) {
                               ++seen.calls;
                               seen.outcome = o;
                               seen.at = clock.now() - start;
                             });
    EXPECT_EQ(seen.calls, 0) << c.label; // the work runs as a task of its own
    // Five seconds is past the longest work (2.0) and the longest budget (1.2), so a late answer
    // from the losing side would show up as a second call.
    clock.advanceSeconds(5);
    ASSERT_EQ(seen.calls, 1) << c.label;
    EXPECT_EQ(describe(*seen.outcome), c.want) << c.label;
    EXPECT_EQ(seen.at, seconds(c.resumedAt)) << c.label;
    // The race is over for the work either way: a time-out asks it to stop.
    EXPECT_TRUE(workCancel.isCancelled()) << c.label;
  }
}

TEST(WithTimeout, TheTimerSleepsOutItsBudgetAfterTheWorkWins) {
  ManualClock clock;
  int calls = 0;
  withTimeout<std::string>(clock, clock, 1.2, answering(clock, 0.4, false),
                           [&](Outcome<std::string> o) { calls += o.ok(); });
  // 0.4 finishes the work; the 0.8 that follows adds up to the 1.2 budget, where the timer ends
  // without a second call.
  clock.advanceSeconds(0.4);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(clock.pendingTimers(), 1u); // the timer still sleeps
  clock.advanceSeconds(0.8);
  EXPECT_EQ(clock.pendingTimers(), 0u);
  EXPECT_EQ(calls, 1);
}

TEST(WithTimeout, WorkThatIsDoneWhenItStartsBeatsAZeroBudget) {
  ManualClock clock;
  std::optional<Outcome<int>> seen;
  // The work answers inside its own start, so it has won before the zero budget counts. The
  // one-millisecond work in the table loses because it answers later.
  withTimeout<int>(
      clock, clock, 0, [](Cancellable, Resume<int> done) { done(Outcome<int>::success(7)); },
      [&](Outcome<int> o) { seen = o; });
  clock.advance(Duration::zero());
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->get(), 7);

  // Work that throws as it starts reaches the caller as its error.
  seen.reset();
  withTimeout<int>(
      clock, clock, 1, [](Cancellable, Resume<int>) { throw std::invalid_argument("bad"); },
      [&](Outcome<int> o) { seen = o; });
  clock.runPending();
  ASSERT_TRUE(seen);
  EXPECT_TRUE(seen->failedWith<std::invalid_argument>());
}

TEST(WithTimeout, BudgetsAreWholeNanosecondsAndNeverNegative) {
  // 1e-10 seconds is a tenth of a nanosecond and becomes zero. Negative and NaN budgets also give
  // zero, and 1e300 does not fit, so it stops at the largest duration.
  EXPECT_EQ(budgetDuration(1.2), Duration(1'200'000'000));
  EXPECT_EQ(budgetDuration(0.5), Duration(500'000'000));
  EXPECT_EQ(budgetDuration(1e-10), Duration::zero());
  EXPECT_EQ(budgetDuration(-1), Duration::zero());
  EXPECT_EQ(budgetDuration(std::nan("")), Duration::zero());
  EXPECT_EQ(budgetDuration(1e300), Duration::max());
}

TEST(WithTimeout, ResumedOnceWhenWorkAndTimerFinishTogether) {
  // The interleaving of the two threads differs from run to run, so the race is repeated. Either
  // side may win; the count alone is checked.
  for (int round = 0; round < 300; ++round) {
    ManualClock clock;
    std::atomic<int> calls{0};
    std::atomic<bool> go{false};
    std::thread worker;
    withTimeout<int>(
        clock, clock, 0.5,
        [&](Cancellable, Resume<int> done) {
          // The thread spins on `go` so that its answer comes close to the moment the timer fires.
          worker = std::thread([&go, done] {
            while (!go.load())
              std::this_thread::yield();
            done(Outcome<int>::success(1));
          });
        },
        [&](Outcome<int>) { ++calls; });
    clock.runPending(); // starts the work
    go = true;
    clock.advanceSeconds(0.5); // the timer fires while the work finishes
    // The thread reads this round's `go`, and a std::thread that is still joinable must not be
    // destroyed, so it is joined before the locals go away.
    worker.join();
    ASSERT_EQ(calls.load(), 1) << round;
  }
}
