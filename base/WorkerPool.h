#pragma once

#include "base/Executor.h"

#include <condition_variable>
#include <deque>
#include <map>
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
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> ready_;
  std::multimap<TimePoint, std::pair<Cancellable, Task>> delayed_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

} // namespace orv
