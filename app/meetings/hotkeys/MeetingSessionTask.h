#pragma once

#include "base/Executor.h"

#include <functional>
#include <memory>
#include <vector>

namespace orv {

// The finishing of a live meeting session, as the stop path waits for it. Main thread only.
class MeetingSessionTask {
public:
  // Marks the task finished and runs the waiters; a second call does nothing.
  void complete();
  // Runs `waiter` once the task has finished (at once when it already has).
  void whenDone(std::function<void()> waiter);
  bool isDone() const { return done_; }

private:
  bool done_ = false;
  std::vector<std::function<void()>> waiters_;
};

// The longest the stop path waits for a live session to finish.
inline constexpr double meetingSessionWaitLimit = 35;

// Calls `done` when `task` has finished or the limit has passed on `main`, whichever is first;
// at once without a task. The task is not cancelled by the limit.
void waitForMeetingSessionTask(const std::shared_ptr<MeetingSessionTask>& task, Executor& main,
                               std::function<void()> done);

} // namespace orv
