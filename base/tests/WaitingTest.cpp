/*
 * Checks two ways of waiting for one result out of several possible ones: a latch resolved by a
 * reply, an error or a time-out, and a race between work, a deadline and cancellation. In both,
 * the first outcome is delivered once and later ones are dropped. Time comes from a manual clock,
 * so deadlines pass only when a test advances it. The contention tests start real threads together
 * and add up the winners, which must come to one.
 */
#include "base/DeadlineRace.h"
#include "base/ManualClock.h"
#include "base/ReplyLatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace orv;

namespace {

// A type of its own lets failedWith tell this failure from the plain runtime_error that other
// handlers report.
struct Timeout : std::runtime_error {
  Timeout() : std::runtime_error("helper unavailable") {}
};

// Releases every waiting thread at once, without sleeping.
struct StartLine {
  std::atomic<bool> go{false};
  // Spins until the test sets the flag, so that threads created one after another still begin
  // their contest close together.
  void wait() const {
    while (!go.load())
      std::this_thread::yield();
  }
};

} // namespace

TEST(ReplyLatch, TheFirstOutcomeWinsAndLaterOnesAreDropped) {
  struct Row {
    const char* name;
    // Acts out the event that must win; the last row does so through the clock alone and never
    // touches the latch.
    std::function<void(ReplyLatch<std::string>&, ManualClock&)> first;
    bool expectOk;
    std::string expectText; // value, or the error's text
  };
  const Row rows[] = {
      {"reply", [](auto& l, auto&) { l.resolve(Outcome<std::string>::success("data")); }, true,
       "data"},
      {"error",
       [](auto& l, auto&) { l.resolve(Outcome<std::string>::failure(std::runtime_error("boom"))); },
       false, "boom"},
      {"interruption", [](auto& l, auto&) { l.resolve(Outcome<std::string>::failure(Timeout{})); },
       false, "helper unavailable"},
      {"time-out", [](auto&, auto& clock) { clock.advanceSeconds(30); }, false, "time-out"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ManualClock clock;
    int calls = 0, closes = 0;
    std::optional<Outcome<std::string>> seen;
    auto latch = ReplyLatch<std::string>::make(
        [&](Outcome<std::string> o) {
          ++calls;
          EXPECT_EQ(closes, 1); // the connection is closed before the caller resumes
          seen = o;
        },
        [&] { ++closes; });
    // The time-out is armed before the first event, so in the first three rows it is still pending
    // when it loses.
    latch->resolveAfter(clock, seconds(30),
                        Outcome<std::string>::failure(std::runtime_error("time-out")));
    row.first(*latch, clock);
    // Everything after the first outcome is dropped.
    EXPECT_FALSE(latch->resolve(Outcome<std::string>::success("late")));
    // Goes well past the 30 seconds, so a time-out that had survived an earlier outcome would show
    // up as a second call.
    clock.advanceSeconds(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(closes, 1);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->ok(), row.expectOk);
    if (row.expectOk) {
      EXPECT_EQ(seen->value(), row.expectText);
    } else {
      try {
        // Reading a failed outcome throws the stored error, which is how its text is reached.
        seen->get();
      } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), row.expectText);
      }
    }
  }
}

TEST(ReplyLatch, ResumesExactlyOnceUnderContention) {
  for (int round = 0; round < 200; ++round) {
    ManualClock clock;
    std::atomic<int> calls{0}, closes{0}, wins{0};
    auto latch = ReplyLatch<int>::make([&](Outcome<int>) { ++calls; }, [&] { ++closes; });
    latch->resolveAfter(clock, seconds(5), Outcome<int>::failure(Timeout{}));
    StartLine start;
    std::vector<std::thread> handlers;
    for (int i = 0; i < 4; ++i)
      handlers.emplace_back([&, i] {
        start.wait();
        // Handlers 1 and 3 bring values, 0 and 2 bring errors; resolve returns true only to the
        // one whose outcome was taken.
        if (latch->resolve(i % 2 ? Outcome<int>::success(i)
                                 : Outcome<int>::failure(std::runtime_error("interrupted"))))
          ++wins;
      });
    start.go = true;
    clock.advanceSeconds(5); // the time-out races the handlers
    for (auto& t : handlers)
      t.join();
    ASSERT_EQ(calls.load(), 1) << round;
    ASSERT_EQ(closes.load(), 1) << round;
    // The handlers fail with a plain runtime_error, so a Timeout here can only have come from the
    // clock.
    bool timerWon = latch->outcome()->failedWith<Timeout>();
    // The time-out has no handler to count its win, so it is added here: either one handler won
    // and the timer did not, or the reverse.
    ASSERT_EQ(wins.load() + (timerWon ? 1 : 0), 1) << round;
  }
}

TEST(ReplyLatch, AWaitingCallerGetsTheOutcomeFromAnotherThread) {
  auto latch = ReplyLatch<int>::make();
  // The thread holds its own copy of the latch pointer. It may resolve before or after the wait
  // below begins, and both orders must give 7.
  std::thread reply([latch] { latch->resolve(Outcome<int>::success(7)); });
  EXPECT_EQ(latch->wait().get(), 7);
  reply.join();
}

TEST(ReplyLatch, TheTimeOutResumesTheCallerEvenWhenNoHandlerKeepsTheLatch) {
  ManualClock clock;
  int calls = 0;
  {
    // This pointer ends with the block, so the pending time-out has to keep the latch alive by
    // itself, or the caller would never be resumed.
    auto latch = ReplyLatch<int>::make([&](Outcome<int> o) { calls += o.failedWith<Timeout>(); });
    latch->resolveAfter(clock, seconds(1), Outcome<int>::failure(Timeout{}));
  }
  clock.advanceSeconds(1);
  EXPECT_EQ(calls, 1);
}

TEST(DeadlineRace, FirstOfValueErrorDeadlineOrCancellationWins) {
  struct Row {
    const char* name;
    // Given the race's work handle, acts out one course of events.
    std::function<void(std::shared_ptr<DeadlineRace<int>>&, ManualClock&)> events;
    const char* expected; // "value", "error", "deadline", "cancelled"
  };
  const Row rows[] = {
      {"value before the deadline",
       [](auto& r, auto& c) {
         c.advanceSeconds(1.9);
         r->settle(Outcome<int>::success(42));
       },
       "value"},
      {"error before the deadline",
       [](auto& r, auto&) { r->settle(Outcome<int>::failure(std::runtime_error("model"))); },
       "error"},
      {"deadline before the value",
       [](auto& r, auto& c) {
         // Reaching the limit exactly already counts as too late: at 2 seconds the deadline wins,
         // while at 1.9 the value did.
         c.advanceSeconds(2);
         r->settle(Outcome<int>::success(42));
       },
       "deadline"},
      {"the caller cancels", [](auto& r, auto& c) { r->cancel(); }, "cancelled"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ManualClock clock;
    int calls = 0;
    std::optional<Outcome<int>> seen;
    std::shared_ptr<DeadlineRace<int>> work;
    // Keeps the work's view of the cancellation, so the test can ask after the race whether the
    // work was told to stop.
    Cancellable workCancelled;
    auto race = withDeadline<int>(
        clock, seconds(2),
        [&](const auto& r, Cancellable cancelled) {
          work = r; // the work keeps the race and settles it later
          workCancelled = cancelled;
        },
        [&](Outcome<int> o) {
          ++calls;
          seen = o;
        });
    row.events(work, clock);
    // Passes the deadline in the rows where something else won first, to show that it adds no
    // second call.
    clock.advanceSeconds(10);
    work->settle(Outcome<int>::success(-1)); // far too late: dropped
    ASSERT_EQ(calls, 1);
    // The two specific failures are asked for first; any other failure falls through to "error".
    std::string got = seen->ok()                             ? "value"
                      : seen->failedWith<DeadlineExceeded>() ? "deadline"
                      : seen->failedWith<RaceCancelled>()    ? "cancelled"
                                                             : "error";
    EXPECT_EQ(got, row.expected);
    if (got == "value")
      EXPECT_EQ(seen->value(), 42);
    // Whoever wins, the work is told the race is over.
    EXPECT_TRUE(workCancelled.isCancelled());
  }
}

TEST(DeadlineRace, AnOutcomeBeforeInstallOrEnlistIsDeliveredAtOnce) {
  ManualClock clock;
  int calls = 0;
  // Work that finishes while it is being started.
  withDeadline<int>(
      clock, seconds(1), [](const auto& r, Cancellable) { r->settle(Outcome<int>::success(3)); },
      [&](Outcome<int> o) { calls += o.get() == 3; });
  clock.advanceSeconds(5);
  EXPECT_EQ(calls, 1);

  // The race is used directly here, and it is settled before it has a racer or a receiver.
  DeadlineRace<int> race;
  bool racerCancelled = false;
  race.settle(Outcome<int>::success(9));
  // Enlisting hands over the function that stops a racer; as the race is already over, it runs at
  // once.
  race.enlist([&] { racerCancelled = true; });
  race.install([&](Outcome<int> o) { calls += o.get() == 9; });
  EXPECT_TRUE(racerCancelled);
  // One call from each of the two races.
  EXPECT_EQ(calls, 2);
}

TEST(DeadlineRace, ANegativeLimitCountsAsZeroAndTheDeadlineErrorCanBeChosen) {
  ManualClock clock;
  std::optional<Outcome<int>> seen;
  withDeadline<int>(
      clock, seconds(-3), [](const auto&, Cancellable) {}, [&](Outcome<int> o) { seen = o; },
      [] { return std::make_exception_ptr(Timeout{}); });
  // The limit of -3 seconds is treated as zero, so the deadline is due without time moving on.
  clock.advance(Duration::zero());
  ASSERT_TRUE(seen);
  EXPECT_TRUE(seen->failedWith<Timeout>());
}

TEST(DeadlineRace, ResumesExactlyOnceUnderContention) {
  for (int round = 0; round < 200; ++round) {
    ManualClock clock;
    std::atomic<int> calls{0}, wins{0};
    StartLine start;
    std::vector<std::thread> racers;
    auto race = withDeadline<int>(
        clock, seconds(1),
        [&](const auto& r, Cancellable) {
          for (int i = 0; i < 3; ++i)
            racers.emplace_back([&, r, i] {
              start.wait();
              wins += r->settle(Outcome<int>::success(i));
            });
        },
        [&](Outcome<int>) { ++calls; });
    racers.emplace_back([&] {
      start.wait();
      race->cancel();
    });
    start.go = true;
    // The deadline falls due on this thread while three settling threads and one cancelling thread
    // compete with it.
    clock.advanceSeconds(1);
    for (auto& t : racers)
      t.join();
    ASSERT_EQ(calls.load(), 1) << round;
    auto outcome = *race->outcome();
    // Deadline and cancellation are not counted in wins, so their victory supplies the missing one
    // in the sum below.
    bool othersWon = outcome.failedWith<DeadlineExceeded>() || outcome.failedWith<RaceCancelled>();
    ASSERT_EQ(wins.load() + (othersWon ? 1 : 0), 1) << round;
  }
}
