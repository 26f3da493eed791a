/*
 * A mutex-guarded queue that hands updates to one reader: yield and finish change the state under
 * the lock and wake next(), which sleeps until then.
 */
#include "app/meetings/live/MeetingTranscriptUpdateStream.h"

namespace orv {

bool MeetingTranscriptUpdateStream::yield(MeetingTranscriptUpdate update) {
  {
    std::lock_guard guard(mutex_);
    if (finished_)
      return false;
    queued_.push_back(std::move(update));
  }
  wake_.notify_all();
  return true;
}

void MeetingTranscriptUpdateStream::finish() {
  {
    std::lock_guard guard(mutex_);
    finished_ = true;
  }
  wake_.notify_all();
}

bool MeetingTranscriptUpdateStream::isFinished() const {
  std::lock_guard guard(mutex_);
  return finished_;
}

std::optional<MeetingTranscriptUpdate> MeetingTranscriptUpdateStream::next() {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [&] { return finished_ || !queued_.empty(); });
  // finish() leaves queued updates in place, so an empty queue after the wait means the end.
  if (queued_.empty())
    return std::nullopt;
  auto update = std::move(queued_.front());
  queued_.pop_front();
  return update;
}

} // namespace orv
