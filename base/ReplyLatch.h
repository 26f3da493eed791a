#pragma once

#include "base/Executor.h"
#include "base/Outcome.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace orv {

// Waits for exactly one outcome of a request to outside work (a reply, an error, an
// interruption of the connection, or the caller's time-out). The first outcome takes the
// continuation out under the lock, runs the closer (clear the connection's handlers, close it)
// and resumes the caller; every later outcome finds the latch empty and is dropped.
//
// Share it (it is made as a shared_ptr) with every handler that may resolve it.
template <class T> class ReplyLatch : public std::enable_shared_from_this<ReplyLatch<T>> {
public:
  using Continuation = std::function<void(Outcome<T>)>;
  using Closer = std::function<void()>;

  // Without a continuation, callers wait() for the outcome instead.
  static std::shared_ptr<ReplyLatch> make(Continuation continuation = {}, Closer closer = {}) {
    return std::shared_ptr<ReplyLatch>(new ReplyLatch(std::move(continuation), std::move(closer)));
  }

  // True for the first outcome, which resumes the caller on this thread; false afterwards.
  bool resolve(Outcome<T> outcome) {
    Continuation continuation;
    Closer closer;
    Cancellable timer;
    {
      std::lock_guard lock(mutex_);
      if (outcome_)
        return false;
      outcome_ = outcome;
      continuation = std::move(continuation_);
      closer = std::move(closer_);
      timer = timer_;
      continuation_ = nullptr;
      closer_ = nullptr;
    }
    timer.cancel();
    decided_.notify_all();
    if (closer)
      closer();
    if (continuation)
      continuation(std::move(outcome));
    return true;
  }

  // Resolves with `outcome` once `timeout` has passed on `executor`, unless something else
  // resolved the latch first (then the timer is cancelled).
  void resolveAfter(Executor& executor, Duration timeout, Outcome<T> outcome) {
    // The timer holds the latch, so the caller is resumed even when every handler let go.
    Cancellable timer = executor.postAfter(
        timeout, [latch = this->shared_from_this(), outcome] { latch->resolve(outcome); });
    std::lock_guard lock(mutex_);
    if (outcome_)
      timer.cancel();
    else
      timer_ = timer;
  }

  bool isResolved() const {
    std::lock_guard lock(mutex_);
    return outcome_.has_value();
  }
  std::optional<Outcome<T>> outcome() const {
    std::lock_guard lock(mutex_);
    return outcome_;
  }
  // Blocks until the latch is resolved. Not on the thread that must deliver the outcome.
  Outcome<T> wait() const {
    std::unique_lock lock(mutex_);
    decided_.wait(lock, [this] { return outcome_.has_value(); });
    return *outcome_;
  }

private:
  ReplyLatch(Continuation continuation, Closer closer)
      : continuation_(std::move(continuation)), closer_(std::move(closer)) {}

  mutable std::mutex mutex_;
  mutable std::condition_variable decided_;
  Continuation continuation_;
  Closer closer_;
  Cancellable timer_;
  std::optional<Outcome<T>> outcome_;
};

} // namespace orv
