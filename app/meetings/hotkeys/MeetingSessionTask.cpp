#include "app/meetings/hotkeys/MeetingSessionTask.h"

namespace orv {

void MeetingSessionTask::complete() {
  if (done_)
    return;
  done_ = true;
  for (auto& waiter : std::exchange(waiters_, {}))
    waiter();
}

void MeetingSessionTask::whenDone(std::function<void()> waiter) {
  if (done_)
    return waiter();
  waiters_.push_back(std::move(waiter));
}

void waitForMeetingSessionTask(const std::shared_ptr<MeetingSessionTask>& task, Executor& main,
                               std::function<void()> done) {
  if (!task)
    return done();
  // The first of the two waits ends the race; the other finds it decided and does nothing.
  auto pending = std::make_shared<std::function<void()>>(std::move(done));
  auto timer = std::make_shared<Cancellable>();
  auto first = [pending, timer] {
    timer->cancel();
    if (auto next = std::exchange(*pending, nullptr))
      next();
  };
  *timer = main.postAfter(seconds(meetingSessionWaitLimit), first);
  task->whenDone(first);
}

} // namespace orv
