#pragma once

#include "base/Executor.h"

#include <deque>
#include <map>
#include <mutex>

namespace orv {

// A clock and executor for tests: nothing happens until the test advances time or drains work.
// Tasks posted with post() run on runPending(); delayed tasks run, in time order, as advance()
// passes their due time. Everything runs on the calling (test) thread.
class ManualClock final : public Clock, public Executor {
public:
  ManualClock();
  TimePoint now() const override;
  WallTime wallNow() const override;
  void setWallNow(WallTime t);

  void post(Task task) override;
  Cancellable postAfter(Duration delay, Task task) override;

  // Runs immediate tasks until none are left; returns how many ran.
  int runPending();
  // Moves time forward by `d`, running due timers (and immediate work after each) in order.
  void advance(Duration d);
  void advanceSeconds(double s) { advance(seconds(s)); }
  size_t pendingTimers() const;
  // Immediate tasks posted and not yet run.
  size_t pendingTasks() const;

private:
  mutable std::mutex mutex_;
  TimePoint now_;
  WallTime wall_;
  std::deque<Task> ready_;
  std::multimap<TimePoint, std::pair<Cancellable, Task>> timers_;
};

} // namespace orv
