/*
 * Keeps simulated time, a queue of ready tasks and a map of timers sorted by due time, all under
 * one mutex. Tasks are taken out under the lock and run after it is released, so they may post,
 * set timers or read the clock themselves.
 */
#include "base/ManualClock.h"

namespace orv {

ManualClock::ManualClock()
    : now_(TimePoint{} + std::chrono::hours(1)),
      wall_(std::chrono::system_clock::from_time_t(1'767'225'600)) {} // 2026-01-01T00:00:00Z

TimePoint ManualClock::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

WallTime ManualClock::wallNow() const {
  std::lock_guard lock(mutex_);
  return wall_;
}

void ManualClock::setWallNow(WallTime t) {
  std::lock_guard lock(mutex_);
  wall_ = t;
}

void ManualClock::post(Task task) {
  std::lock_guard lock(mutex_);
  ready_.push_back(std::move(task));
}

Cancellable ManualClock::postAfter(Duration delay, Task task) {
  Cancellable handle;
  std::lock_guard lock(mutex_);
  // Timers with the same due time keep the order in which they were added.
  timers_.emplace(now_ + delay, std::make_pair(handle, std::move(task)));
  return handle;
}

int ManualClock::runPending() {
  int ran = 0;
  for (;;) {
    Task task;
    {
      std::lock_guard lock(mutex_);
      if (ready_.empty())
        return ran;
      task = std::move(ready_.front());
      ready_.pop_front();
    }
    task();
    ++ran;
  }
}

void ManualClock::advance(Duration d) {
  TimePoint target;
  {
    std::lock_guard lock(mutex_);
    target = now_ + d;
  }
  runPending();
  for (;;) {
    std::pair<Cancellable, Task> due;
    {
      std::lock_guard lock(mutex_);
      // The target stays fixed while timers may be added: one that re-arms itself every second
      // runs three times in advance(3 s).
      if (timers_.empty() || timers_.begin()->first > target)
        break;
      auto node = timers_.extract(timers_.begin());
      wall_ += node.key() - now_;
      now_ = node.key();
      due = std::move(node.mapped());
    }
    // A cancelled timer stays in the map, and in pendingTimers(), until time reaches it.
    if (!due.first.isCancelled())
      due.second();
    runPending();
  }
  std::lock_guard lock(mutex_);
  wall_ += target - now_;
  now_ = target;
}

size_t ManualClock::pendingTimers() const {
  std::lock_guard lock(mutex_);
  return timers_.size();
}

size_t ManualClock::pendingTasks() const {
  std::lock_guard lock(mutex_);
  return ready_.size();
}

} // namespace orv
