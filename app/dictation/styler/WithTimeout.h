#pragma once

#include "app/dictation/text/TimedOut.h"
#include "base/DeadlineRace.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace orv::OnDeviceStyler {

template <class T> using Resume = std::function<void(Outcome<T>)>;
// Work raced against a budget: it calls `done` once with its value or error. `cancelled` turns
// true when the budget ran out first; work that can stop early (an HTTP transfer) watches it.
template <class T> using TimedWork = std::function<void(Cancellable cancelled, Resume<T> done)>;

// A budget in seconds as whole nanoseconds (the fraction dropped); negative or not a number
// counts as zero.
inline Duration budgetDuration(double seconds) {
  if (!(seconds > 0))
    return Duration::zero();
  const double nanoseconds = std::floor(seconds * 1e9);
  if (nanoseconds >= static_cast<double>(Duration::max().count()))
    return Duration::max();
  return Duration(static_cast<std::int64_t>(nanoseconds));
}

// Runs `work` as a task of its own on `worker` against a timer of `seconds` on `timer`, and
// resumes `done` exactly once with whichever comes first: the work's value or error, or TimedOut.
// A late outcome is dropped. After a time-out the work is asked to stop, but nobody waits for
// it. The timer always sleeps out its budget, even when the work has won, and nothing the
// caller does ends the race early.
template <class T>
void withTimeout(Executor& timer, Executor& worker, double seconds, TimedWork<T> work,
                 Resume<T> done) {
  auto start = [&worker, work = std::move(work)](const std::shared_ptr<DeadlineRace<T>>& race,
                                                 Cancellable cancelled) {
    worker.post([race, cancelled, work] {
      try {
        work(cancelled, [race](Outcome<T> outcome) { race->settle(std::move(outcome)); });
      } catch (...) {
        race->settle(Outcome<T>::failure(std::current_exception()));
      }
    });
  };
  withDeadline<T>(
      timer, budgetDuration(seconds), std::move(start), std::move(done),
      [] { return std::make_exception_ptr(TimedOut{}); }, TimerAfterDecision::sleepsOut);
}

} // namespace orv::OnDeviceStyler
