#pragma once

#include "common/MeetingAudioChunk.h"
#include "common/MeetingSpeakerTurn.h"

#include <vector>

namespace orv {

// The session's view of one track's diariser.
class MeetingDiarising {
public:
  virtual ~MeetingDiarising() = default;
  // Takes one chunk of the track; the runs it makes hand their turns to the diariser's handler.
  virtual void append(const MeetingAudioChunk& chunk) = 0;
  // Starts over with a fresh session; what runs on the old one is dropped.
  virtual void reset() = 0;
  // Settles all remaining audio and returns the last turns; throws MeetingLiveError.
  virtual std::vector<MeetingSpeakerTurn> finish() = 0;
};

} // namespace orv
