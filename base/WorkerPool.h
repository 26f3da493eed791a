#pragma once

#include "base/Executor.h"
#include "base/TaskThreads.h"

namespace orv {

// A few worker threads running posted tasks concurrently, in no particular order: the
// background executor for work that may block (secret-store reads, decoding large replies).
class WorkerPool final : public Executor {
public:
  explicit WorkerPool(size_t threads = 4) : threads_(threads) {}
  ~WorkerPool() override = default; // runs what is queued (not what is delayed), then joins
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The process-wide pool, made on first use.
  static WorkerPool& shared();

  void post(Task task) override { threads_.post(std::move(task)); }
  Cancellable postAfter(Duration delay, Task task) override {
    return threads_.postAfter(delay, std::move(task));
  }

private:
  TaskThreads threads_;
};

} // namespace orv
