/*
 * Keeps a track's first error under a mutex; the overload with a track stores through the plain
 * one and logs only when that call stored something.
 */
#include "app/meetings/live/MeetingStreamingTranscriberStatus.h"

#include "base/Log.h"
#include "base/RawEnum.h"

namespace orv {

bool MeetingStreamingTranscriberStatus::record(const MeetingLiveError& error) {
  std::lock_guard guard(lock_);
  if (storedError_)
    return false;
  storedError_ = error;
  return true;
}

bool MeetingStreamingTranscriberStatus::record(const MeetingLiveError& error, MeetingTrack track) {
  if (!record(error))
    return false;
  // The lock was released when the inner record returned, so no reader waits for the log.
  Log::line("Meeting", std::string(rawValue(track)) + " transcription: " + error.description());
  return true;
}

std::optional<MeetingLiveError> MeetingStreamingTranscriberStatus::storedError() const {
  std::lock_guard guard(lock_);
  return storedError_;
}

} // namespace orv
