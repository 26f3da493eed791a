#pragma once

#include "base/Executor.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orv {

// A few worker threads running posted tasks concurrently, in no particular order: the
// background executor for work that may block (secret-store reads, decoding large replies).
class WorkerPool final : public Executor {
public:
  explicit WorkerPool(size_t threads = 4);
  ~WorkerPool() override; // runs what is queued (not what is delayed), then joins
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The process-wide pool, made on first use.
  static WorkerPool& shared();

  void post(Task task) override;
  Cancellable postAfter(Duration delay, Task task) override;

private:
  // Shared with the workers: a pool let go by one of its own tasks is left by that worker
  // with nothing of the pool's freed under it.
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
