/*
 * Gates the warm-up on idle time, posts its work to the main executor, and posts the end back
 * there, where running_ is cleared and the idle time starts again.
 */
#include "app/dictation/transcription/WhisperWarmUp.h"

#include <algorithm>

namespace orv {

bool WhisperWarmUp::startIfIdle(bool ready, Work work) {
  if (!ready || running_ || !lastPassEndedAt_)
    return false;
  // A wall clock set back would give a negative span; it counts as no idle time.
  double idle = std::max(0.0, toSeconds(clock_.wallNow() - *lastPassEndedAt_));
  if (idle < idleSeconds)
    return false;
  auto task = PendingTask::make();
  running_ = task;
  std::weak_ptr<WhisperWarmUp> weak = weak_from_this();
  Executor* main = &main_;
  main_.post([weak, work = std::move(work), task, main] {
    work([weak, task, main] {
      main->post([weak, task] {
        if (auto self = weak.lock()) {
          self->running_.reset();
          self->noteLastPassEnded(self->clock_.wallNow());
        }
        // Finished even when the owner is gone, so whoever holds the task still sees it end.
        task->finish();
      });
    });
  });
  return true;
}

void WhisperWarmUp::noteLastPassEnded(WallTime at) {
  if (lastPassEndedAt_ && *lastPassEndedAt_ > at)
    return;
  lastPassEndedAt_ = at;
}

} // namespace orv
