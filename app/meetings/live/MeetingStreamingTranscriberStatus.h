#pragma once

#include "common/MeetingLiveError.h"
#include "common/MeetingTrack.h"

#include <mutex>
#include <optional>

namespace orv {

// The first error of a track's streaming transcriber; later ones never replace it.
class MeetingStreamingTranscriberStatus {
public:
  // True when `error` is the first one and was stored.
  bool record(const MeetingLiveError& error);
  // The same, logging a first error with its track ("[Meeting]").
  bool record(const MeetingLiveError& error, MeetingTrack track);
  std::optional<MeetingLiveError> storedError() const;

private:
  mutable std::mutex lock_;
  std::optional<MeetingLiveError> storedError_;
};

} // namespace orv
