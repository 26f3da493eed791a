#include "base/WorkerPool.h"

namespace orv {

WorkerPool::WorkerPool(size_t threads) {
  for (size_t i = 0; i < (threads ? threads : 1); ++i)
    threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) {
    if (t.get_id() == std::this_thread::get_id())
      t.detach();
    else
      t.join();
  }
}

WorkerPool& WorkerPool::shared() {
  static WorkerPool* pool = new WorkerPool(4); // lives for the whole process
  return *pool;
}

void WorkerPool::post(Task task) {
  {
    std::lock_guard lock(mutex_);
    ready_.push_back(std::move(task));
  }
  wake_.notify_one();
}

Cancellable WorkerPool::postAfter(Duration delay, Task task) {
  Cancellable handle;
  {
    std::lock_guard lock(mutex_);
    delayed_.emplace(std::chrono::steady_clock::now() + delay,
                     std::make_pair(handle, std::move(task)));
  }
  wake_.notify_all();
  return handle;
}

void WorkerPool::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    auto now = std::chrono::steady_clock::now();
    while (!delayed_.empty() && delayed_.begin()->first <= now) {
      auto node = delayed_.extract(delayed_.begin());
      if (!node.mapped().first.isCancelled())
        ready_.push_back(std::move(node.mapped().second));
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
    else // a copy: another worker may take that entry, and free it, during the wait
      wake_.wait_until(lock, TimePoint(delayed_.begin()->first));
  }
}

} // namespace orv
