#pragma once

#include "base/ClockedWait.h"

#include <condition_variable>
#include <mutex>

namespace orv {

// Counts pieces of work still running; a waiter is woken when the count reaches zero.
class CompletionGroup {
public:
  void enter() {
    std::lock_guard lock(mutex_);
    ++count_;
  }
  void leave() {
    bool empty;
    {
      std::lock_guard lock(mutex_);
      empty = --count_ == 0;
    }
    if (empty)
      emptied_.notify_all();
  }
  // True when every piece ended before `deadline` of `clock`.
  bool waitUntil(const Clock& clock, TimePoint deadline) {
    std::unique_lock lock(mutex_);
    return orv::waitUntil(emptied_, lock, clock, deadline, [this] { return count_ == 0; });
  }

private:
  std::mutex mutex_;
  std::condition_variable emptied_;
  int count_ = 0;
};

} // namespace orv
