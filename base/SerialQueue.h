#pragma once

#include "base/Executor.h"
#include "base/TaskThreads.h"

#include <string>

namespace orv {

// One worker thread running tasks in order; delayed tasks run on the real clock.
class SerialQueue final : public Executor {
public:
  explicit SerialQueue(std::string label) : label_(std::move(label)) {}
  ~SerialQueue() override = default; // runs what is queued (not what is delayed), then joins
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  void post(Task task) override { thread_.post(std::move(task)); }
  Cancellable postAfter(Duration delay, Task task) override {
    return thread_.postAfter(delay, std::move(task));
  }
  // Blocks until every task posted before this call has run. Not from the queue itself.
  void sync();
  bool isCurrent() const { return thread_.isCurrent(); }
  const std::string& label() const { return label_; }

private:
  std::string label_;
  TaskThreads thread_{1};
};

} // namespace orv
