#pragma once

#include "base/Clock.h"

#include <atomic>
#include <functional>
#include <memory>

namespace orv {

using Task = std::function<void()>;

// Handle of delayed work; cancel() before it runs and it never runs.
class Cancellable {
public:
  Cancellable() : flag_(std::make_shared<std::atomic<bool>>(false)) {}
  void cancel() const { flag_->store(true); }
  bool isCancelled() const { return flag_->load(); }

private:
  std::shared_ptr<std::atomic<bool>> flag_;
};

class Executor {
public:
  virtual ~Executor() = default;
  virtual void post(Task task) = 0;
  virtual Cancellable postAfter(Duration delay, Task task) = 0;
};

} // namespace orv
