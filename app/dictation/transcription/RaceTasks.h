#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace orv {

// The tasks of one release race, to cancel together: once cancelled, a task added later is
// cancelled on arrival. Tasks are given by their cancel actions, run outside the lock.
class RaceTasks {
public:
  using Task = std::function<void()>; // cancels one task

  void add(Task task) {
    {
      std::lock_guard guard(lock_);
      if (!cancelled_) {
        tasks_.push_back(std::move(task));
        return;
      }
    }
    task();
  }
  void cancelAll() {
    std::vector<Task> taken;
    {
      std::lock_guard guard(lock_);
      cancelled_ = true;
      taken.swap(tasks_);
    }
    for (auto& task : taken)
      task();
  }
  size_t count() const {
    std::lock_guard guard(lock_);
    return tasks_.size();
  }

private:
  mutable std::mutex lock_;
  std::vector<Task> tasks_;
  bool cancelled_ = false;
};

} // namespace orv
