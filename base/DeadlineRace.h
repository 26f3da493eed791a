#pragma once

#include "base/Executor.h"
#include "base/Outcome.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace orv {

// The timer of a race went off before the work finished.
struct DeadlineExceeded : std::runtime_error {
  DeadlineExceeded() : std::runtime_error("the work missed its deadline") {}
};

// The waiting caller gave up on the race.
struct RaceCancelled : std::runtime_error {
  RaceCancelled() : std::runtime_error("the wait was cancelled") {}
};

// Work against a timer: the first outcome (the work's value, its error, the deadline, or the
// caller's cancellation) is kept, every racer is cancelled, and the caller is resumed exactly
// once, whichever order install() and settle() arrive in. Later outcomes are dropped.
template <class T> class DeadlineRace {
public:
  using Continuation = std::function<void(Outcome<T>)>;
  using Racer = std::function<void()>; // cancels one participant

  // Stores the caller's continuation, or resumes it at once when the race is already decided.
  void install(Continuation continuation) {
    std::unique_lock lock(mutex_);
    if (!outcome_) {
      continuation_ = std::move(continuation);
      return;
    }
    Outcome<T> decided = *outcome_;
    lock.unlock();
    continuation(std::move(decided));
  }

  // Takes part in the race; a racer enlisted after the decision is cancelled at once.
  void enlist(Racer cancel) {
    std::unique_lock lock(mutex_);
    if (!outcome_) {
      racers_.push_back(std::move(cancel));
      return;
    }
    lock.unlock();
    cancel();
  }

  // True for the deciding outcome.
  bool settle(Outcome<T> outcome) {
    Continuation continuation;
    std::vector<Racer> racers;
    {
      std::lock_guard lock(mutex_);
      if (outcome_)
        return false;
      outcome_ = outcome;
      continuation = std::move(continuation_);
      continuation_ = nullptr;
      racers.swap(racers_);
    }
    decided_.notify_all();
    for (auto& cancel : racers)
      cancel();
    if (continuation)
      continuation(std::move(outcome));
    return true;
  }

  void cancel() { settle(Outcome<T>::failure(RaceCancelled{})); }

  std::optional<Outcome<T>> outcome() const {
    std::lock_guard lock(mutex_);
    return outcome_;
  }
  // Blocks until decided (for callers on a worker thread; never on the timer's executor).
  Outcome<T> wait() const {
    std::unique_lock lock(mutex_);
    decided_.wait(lock, [this] { return outcome_.has_value(); });
    return *outcome_;
  }

private:
  mutable std::mutex mutex_;
  mutable std::condition_variable decided_;
  Continuation continuation_;
  std::optional<Outcome<T>> outcome_;
  std::vector<Racer> racers_;
};

// Starts the work: it must not block, and settles `race` when it ends (with a value or an
// error). `cancelled` turns true when the race is decided without it; work that can stop early
// polls it or enlists a racer of its own.
template <class T>
using DeadlineOperation =
    std::function<void(const std::shared_ptr<DeadlineRace<T>>& race, Cancellable cancelled)>;

// What the timer does when the work decides the race first: it is cancelled, or it sleeps out
// its limit and then finds the race decided (for callers whose timer must keep its own time).
enum class TimerAfterDecision { cancelled, sleepsOut };

// Runs `operation` against a timer of `limit` (negative counts as zero) on `timer`, and resumes
// `continuation` exactly once with the first outcome, on the thread that decided it. The
// deadline's error is DeadlineExceeded unless `deadlineError` gives another.
template <class T>
std::shared_ptr<DeadlineRace<T>>
withDeadline(Executor& timer, Duration limit, DeadlineOperation<T> operation,
             typename DeadlineRace<T>::Continuation continuation,
             std::function<std::exception_ptr()> deadlineError = {},
             TimerAfterDecision afterDecision = TimerAfterDecision::cancelled) {
  auto race = std::make_shared<DeadlineRace<T>>();
  race->install(std::move(continuation));
  Cancellable work;
  race->enlist([work] { work.cancel(); });
  // The timer is set before the work starts: work started on another thread may be well under
  // way before this thread gets to run again, and its limit counts from its start. The timer
  // holds the race, so the caller is resumed even when nothing else keeps it.
  Cancellable clock = timer.postAfter(std::max(limit, Duration::zero()), [race, deadlineError] {
    race->settle(Outcome<T>::failure(deadlineError ? deadlineError()
                                                   : std::make_exception_ptr(DeadlineExceeded{})));
  });
  if (afterDecision == TimerAfterDecision::cancelled)
    race->enlist([clock] { clock.cancel(); });
  operation(race, work);
  return race;
}

} // namespace orv
