#pragma once

#include "app/dictation/transcription/PendingTask.h"
#include "base/Clock.h"
#include "base/Executor.h"

#include <functional>
#include <memory>
#include <optional>

namespace orv {

// The key-down warm-up: a short silent transcription when the recogniser has been idle for two
// minutes or more, so the take's own pass finds it warm. Main thread only.
class WhisperWarmUp : public std::enable_shared_from_this<WhisperWarmUp> {
public:
  // Starts the warm-up's transcription and calls `done` once when it has ended (any thread).
  using Work = std::function<void(std::function<void()> done)>;
  static constexpr double idleSeconds = 120;

  static std::shared_ptr<WhisperWarmUp> make(Executor& main, Clock& clock) {
    return std::shared_ptr<WhisperWarmUp>(new WhisperWarmUp(main, clock));
  }

  // When the last pass or warm-up ended; nothing before the first.
  const std::optional<WallTime>& lastPassEndedAt() const { return lastPassEndedAt_; }
  // The warm-up now running, if any.
  const std::shared_ptr<PendingTask>& running() const { return running_; }

  // Starts `work` when `ready`, no warm-up runs, a pass has ended in this process and that was
  // at least two minutes ago. True when it started.
  bool startIfIdle(bool ready, Work work);
  // Keeps the later of the stored time and `at`.
  void noteLastPassEnded(WallTime at);

private:
  WhisperWarmUp(Executor& main, Clock& clock) : main_(main), clock_(clock) {}

  Executor& main_;
  Clock& clock_;
  std::optional<WallTime> lastPassEndedAt_;
  std::shared_ptr<PendingTask> running_;
};

} // namespace orv
