#pragma once

#include "base/ClockedWait.h"

#include <condition_variable>
#include <mutex>

namespace orv {

// A counting semaphore whose waits end at a deadline of an injectable clock.
class CountingSemaphore {
public:
  explicit CountingSemaphore(int permits) : permits_(permits) {}
  CountingSemaphore(const CountingSemaphore&) = delete;
  CountingSemaphore& operator=(const CountingSemaphore&) = delete;

  // Takes a permit, waiting at most until `deadline`; false when none came free in time.
  bool acquireUntil(const Clock& clock, TimePoint deadline) {
    std::unique_lock lock(mutex_);
    if (!waitUntil(freed_, lock, clock, deadline, [this] { return permits_ > 0; }))
      return false;
    --permits_;
    return true;
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      ++permits_;
    }
    freed_.notify_one();
  }
  int available() const {
    std::lock_guard lock(mutex_);
    return permits_;
  }

private:
  mutable std::mutex mutex_;
  std::condition_variable freed_;
  int permits_;
};

} // namespace orv
