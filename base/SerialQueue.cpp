#include "base/SerialQueue.h"

#include <future>

namespace orv {

SerialQueue::SerialQueue(std::string label)
    : label_(std::move(label)), state_(std::make_shared<State>()) {
  thread_ = std::thread([state = state_] { run(state); });
}

SerialQueue::~SerialQueue() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  state_->wake.notify_all();
  if (thread_.joinable()) {
    if (isCurrent())
      thread_.detach();
    else
      thread_.join();
  }
}

void SerialQueue::post(Task task) {
  {
    std::lock_guard lock(state_->mutex);
    state_->ready.push_back(std::move(task));
  }
  state_->wake.notify_all();
}

Cancellable SerialQueue::postAfter(Duration delay, Task task) {
  Cancellable handle;
  {
    std::lock_guard lock(state_->mutex);
    state_->delayed.emplace(std::chrono::steady_clock::now() + delay,
                            std::make_pair(handle, std::move(task)));
  }
  state_->wake.notify_all();
  return handle;
}

void SerialQueue::sync() {
  std::promise<void> done;
  post([&done] { done.set_value(); });
  done.get_future().wait();
}

bool SerialQueue::isCurrent() const {
  return std::this_thread::get_id() == thread_.get_id();
}

void SerialQueue::run(std::shared_ptr<State> state) {
  std::unique_lock lock(state->mutex);
  for (;;) {
    auto now = std::chrono::steady_clock::now();
    while (!state->delayed.empty() && state->delayed.begin()->first <= now) {
      auto node = state->delayed.extract(state->delayed.begin());
      if (node.mapped().first.isCancelled())
        continue;
      // Cancelling stays possible until the task starts: an earlier ready task may cancel it.
      state->ready.push_back(
          [handle = node.mapped().first, task = std::move(node.mapped().second)] {
            if (!handle.isCancelled())
              task();
          });
    }
    if (!state->ready.empty()) {
      Task task = std::move(state->ready.front());
      state->ready.pop_front();
      lock.unlock();
      task();
      lock.lock();
      continue;
    }
    if (state->stopping)
      return;
    if (state->delayed.empty())
      state->wake.wait(lock);
    else
      state->wake.wait_until(lock, state->delayed.begin()->first);
  }
}

} // namespace orv
