#pragma once

#include "common/MeetingTranscriptUpdate.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace orv {

// The transcript updates of one track as they come, read by one consumer. Once finished it
// takes nothing more; the reader gets what was queued, then the end.
class MeetingTranscriptUpdateStream {
public:
  // False (and nothing queued) once the stream is finished.
  bool yield(MeetingTranscriptUpdate update);
  void finish();
  bool isFinished() const;
  // The next update, waiting for one; nothing at the end of the stream.
  std::optional<MeetingTranscriptUpdate> next();

private:
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<MeetingTranscriptUpdate> queued_;
  bool finished_ = false;
};

} // namespace orv
