#pragma once

#include "app/dictation/transcription/PendingTask.h"

#include <memory>
#include <optional>

namespace orv {

// The one model preparation allowed at a time. `generation` counts preparations, so work that
// finishes after a newer one began can tell it is stale; `lastTask` is the latest preparation,
// which callers may wait for. Main thread only.
class SingleFlightPreparation {
public:
  int generation() const { return generation_; }
  const std::shared_ptr<PendingTask>& lastTask() const { return lastTask_; }
  bool isRunning() const { return isRunning_; }

  // Starts a preparation and returns its generation; nothing while one is running.
  std::optional<int> begin() {
    if (isRunning_)
      return std::nullopt;
    isRunning_ = true;
    lastTask_ = PendingTask::make();
    return ++generation_;
  }
  // Ends the running preparation and tells its waiters.
  void finish() {
    isRunning_ = false;
    if (lastTask_)
      lastTask_->finish();
  }

private:
  int generation_ = 0;
  std::shared_ptr<PendingTask> lastTask_;
  bool isRunning_ = false;
};

} // namespace orv
