#include "base/TaskThreads.h"

namespace orv {

TaskThreads::TaskThreads(size_t threads) {
  threads_.reserve(threads ? threads : 1);
  for (size_t i = 0; i < (threads ? threads : 1); ++i)
    threads_.emplace_back([state = state_] { run(state); });
}

TaskThreads::~TaskThreads() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  state_->wake.notify_all();
  for (auto& t : threads_) {
    if (t.get_id() == std::this_thread::get_id())
      t.detach(); // this worker holds the state it goes on reading
    else
      t.join();
  }
}

// The state is held through the hand-over: a task may let go of the threads before the wake-up.
void TaskThreads::post(Task task) {
  const std::shared_ptr<State> state = state_;
  {
    std::lock_guard lock(state->mutex);
    state->ready.push_back(std::move(task));
  }
  state->wake.notify_one();
}

Cancellable TaskThreads::postAfter(Duration delay, Task task) {
  const std::shared_ptr<State> state = state_;
  Cancellable handle;
  {
    std::lock_guard lock(state->mutex);
    state->delayed.emplace(std::chrono::steady_clock::now() + delay,
                           std::make_pair(handle, std::move(task)));
  }
  state->wake.notify_all();
  return handle;
}

bool TaskThreads::isCurrent() const {
  for (const auto& t : threads_)
    if (t.get_id() == std::this_thread::get_id())
      return true;
  return false;
}

void TaskThreads::run(const std::shared_ptr<State>& state) {
  State& s = *state;
  std::unique_lock lock(s.mutex);
  for (;;) {
    auto now = std::chrono::steady_clock::now();
    while (!s.delayed.empty() && s.delayed.begin()->first <= now) {
      auto node = s.delayed.extract(s.delayed.begin());
      if (node.mapped().first.isCancelled())
        continue;
      // Cancelling stays possible until the task starts: an earlier ready task may cancel it.
      s.ready.push_back([handle = node.mapped().first, task = std::move(node.mapped().second)] {
        if (!handle.isCancelled())
          task();
      });
    }
    if (!s.ready.empty()) {
      Task task = std::move(s.ready.front());
      s.ready.pop_front();
      lock.unlock();
      task();
      task = nullptr; // what it holds goes before the lock is taken again
      lock.lock();
      continue;
    }
    if (s.stopping)
      return;
    if (s.delayed.empty())
      s.wake.wait(lock);
    else // a copy: another worker may take that entry, and free it, during the wait
      s.wake.wait_until(lock, TimePoint(s.delayed.begin()->first));
  }
}

} // namespace orv
