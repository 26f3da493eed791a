#pragma once

#include "common/MeetingAudioChunk.h"

namespace orv {

// A running transcription engine of one track, as the transcriber drives it.
class MeetingStreamingTranscriberSession {
public:
  virtual ~MeetingStreamingTranscriberSession() = default;
  // Throws MeetingLiveError when the engine cannot start.
  virtual void start() = 0;
  virtual void append(const MeetingAudioChunk& chunk) = 0;
  // Delivers the final results for all input, then ends the updates; never fails.
  virtual void finish() = 0;
};

} // namespace orv
