#pragma once

#include "base/Executor.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace orv {

// One worker thread running tasks in order; delayed tasks run on the real clock.
class SerialQueue final : public Executor {
public:
  explicit SerialQueue(std::string label);
  ~SerialQueue() override; // runs what is queued (not what is delayed), then joins
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  void post(Task task) override;
  Cancellable postAfter(Duration delay, Task task) override;
  // Blocks until every task posted before this call has run. Not from the queue itself.
  void sync();
  bool isCurrent() const;
  const std::string& label() const { return label_; }

private:
  void run();

  std::string label_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> ready_;
  std::multimap<TimePoint, std::pair<Cancellable, Task>> delayed_;
  bool stopping_ = false;
  std::thread thread_;
};

} // namespace orv
