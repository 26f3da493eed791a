#pragma once

#include "base/Executor.h"

#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace orv {

// Resumes the caller of a time-limited wait exactly once, on the session's main executor:
// the first settle wins and every later one is dropped.
template <class Value> class MeetingSessionCoordinatorOnceGate {
public:
  using Continuation = std::function<void(std::optional<Value>)>;

  MeetingSessionCoordinatorOnceGate(Executor& main, Continuation continuation)
      : main_(main), continuation_(std::move(continuation)) {}

  // From any thread.
  void settle(std::optional<Value> value) {
    Continuation continuation;
    {
      std::lock_guard lock(mutex_);
      continuation = std::exchange(continuation_, nullptr);
    }
    if (continuation)
      main_.post([continuation = std::move(continuation), value = std::move(value)]() mutable {
        continuation(std::move(value));
      });
  }

private:
  Executor& main_;
  std::mutex mutex_;
  Continuation continuation_;
};

} // namespace orv
