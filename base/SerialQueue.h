#pragma once

#include "base/Executor.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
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
  // The worker's state lives apart from the queue, so a queue destroyed by one of its own
  // tasks leaves the worker something valid to finish with.
  struct State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Task> ready;
    std::multimap<TimePoint, std::pair<Cancellable, Task>> delayed;
    bool stopping = false;
  };
  static void run(std::shared_ptr<State> state);

  std::string label_;
  std::shared_ptr<State> state_;
  std::thread thread_;
};

} // namespace orv
