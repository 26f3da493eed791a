#include "base/SerialQueue.h"

#include <future>

namespace orv {

SerialQueue::SerialQueue(std::string label) : label_(std::move(label)) {
  thread_ = std::thread([this] { run(); });
}

SerialQueue::~SerialQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) {
    if (isCurrent())
      thread_.detach();
    else
      thread_.join();
  }
}

void SerialQueue::post(Task task) {
  {
    std::lock_guard lock(mutex_);
    ready_.push_back(std::move(task));
  }
  wake_.notify_all();
}

Cancellable SerialQueue::postAfter(Duration delay, Task task) {
  Cancellable handle;
  {
    std::lock_guard lock(mutex_);
    delayed_.emplace(std::chrono::steady_clock::now() + delay,
                     std::make_pair(handle, std::move(task)));
  }
  wake_.notify_all();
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

void SerialQueue::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    auto now = std::chrono::steady_clock::now();
    while (!delayed_.empty() && delayed_.begin()->first <= now) {
      auto node = delayed_.extract(delayed_.begin());
      if (node.mapped().first.isCancelled())
        continue;
      // Cancelling stays possible until the task starts: an earlier ready task may cancel it.
      ready_.push_back([handle = node.mapped().first, task = std::move(node.mapped().second)] {
        if (!handle.isCancelled())
          task();
      });
    }
    if (!ready_.empty()) {
      Task task = std::move(ready_.front());
      ready_.pop_front();
      lock.unlock();
      task();
      lock.lock();
      continue;
    }
    if (stopping_)
      return;
    if (delayed_.empty())
      wake_.wait(lock);
    else
      wake_.wait_until(lock, delayed_.begin()->first);
  }
}

} // namespace orv
