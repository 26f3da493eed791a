#pragma once

#include "base/Executor.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orv {

// The worker threads under `SerialQueue` (one) and `WorkerPool` (a few): posted tasks run in
// order of posting, delayed ones on the real clock once due.
class TaskThreads {
public:
  explicit TaskThreads(size_t threads);
  ~TaskThreads(); // runs what is queued (not what is delayed), then joins
  TaskThreads(const TaskThreads&) = delete;
  TaskThreads& operator=(const TaskThreads&) = delete;

  void post(Task task);
  Cancellable postAfter(Duration delay, Task task);
  // The calling thread is one of the workers.
  bool isCurrent() const;

private:
  // Shared with the workers: threads let go of by one of their own tasks leave that worker
  // something valid to finish with.
  struct State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Task> ready;
    std::multimap<TimePoint, std::pair<Cancellable, Task>> delayed;
    bool stopping = false;
  };
  static void run(const std::shared_ptr<State>& state);

  std::shared_ptr<State> state_ = std::make_shared<State>();
  std::vector<std::thread> threads_;
};

} // namespace orv
