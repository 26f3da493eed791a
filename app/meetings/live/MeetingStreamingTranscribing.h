#pragma once

#include "app/meetings/live/MeetingTranscriptUpdateStream.h"
#include "common/MeetingAudioChunk.h"

#include <memory>

namespace orv {

// The session's view of one track's live transcriber.
class MeetingStreamingTranscribing {
public:
  virtual ~MeetingStreamingTranscribing() = default;
  // The track's transcript as it grows and is revised; ends when the transcriber is finished.
  virtual std::shared_ptr<MeetingTranscriptUpdateStream> updates() const = 0;
  // Starts the engine for the track; returns once it runs or could not start.
  virtual void start() = 0;
  // One chunk of the track; from the thread that delivers the track's chunks.
  virtual void append(const MeetingAudioChunk& chunk) = 0;
  // Flushes and finalises the engine once; every call returns after the updates have ended.
  virtual void finish() = 0;
};

} // namespace orv
