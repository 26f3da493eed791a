#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace orv {

// Work that yields nothing and cannot fail, as a handle others can wait on: it finishes once,
// and every waiter is called then (on the finishing thread), or at once when already finished.
class PendingTask {
public:
  static std::shared_ptr<PendingTask> make() { return std::make_shared<PendingTask>(); }

  void whenDone(std::function<void()> waiter) {
    {
      std::lock_guard lock(mutex_);
      if (!done_) {
        waiters_.push_back(std::move(waiter));
        return;
      }
    }
    waiter();
  }
  void finish() {
    std::vector<std::function<void()>> waiters;
    {
      std::lock_guard lock(mutex_);
      if (done_)
        return;
      done_ = true;
      waiters.swap(waiters_);
    }
    for (auto& waiter : waiters)
      waiter();
  }
  bool isDone() const {
    std::lock_guard lock(mutex_);
    return done_;
  }

private:
  mutable std::mutex mutex_;
  bool done_ = false;
  std::vector<std::function<void()>> waiters_;
};

} // namespace orv
