#pragma once

#include <cstdint>
#include <optional>

namespace orv {

// Ties a track file's frame count to the host clock (CLOCK_MONOTONIC seconds), so a pause in a
// track's buffers can be filled with as much silence as it lasted, and a moment of the meeting
// maps to a frame of the file.
struct MeetingTrackClock {
  double sampleRate = 0;
  double startSeconds = 0; // host-clock time of frame `leadFrames`
  int64_t leadFrames = 0;
  int64_t framesWritten = 0; // inserted silence included

  // Silent frames to write before a buffer captured at `bufferSeconds` (host clock), given the
  // host clock's `nowSeconds`; 0 for every doubtful input, at most 600 s of frames.
  int64_t gapFrames(std::optional<double> bufferSeconds, double nowSeconds) const;
  // The file frame of the moment `t` seconds after `startSeconds`.
  int64_t frameAt(double t) const;
};

} // namespace orv
