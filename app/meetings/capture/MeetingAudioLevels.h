#pragma once

#include "common/MeetingTrack.h"
#include "platform/audio/PcmBuffer.h"

namespace orv {

// The two process-wide level meters of a meeting capture, microphone and system audio, that the
// capture writes and the notch level bars read. Plain values: written and read on the main
// thread only. Times are system uptime in seconds.
struct MeetingAudioLevels {
  struct Meter {
    float level = 0; // 0...1
    double time = 0; // when `level` was set
  };
  static Meter microphone;
  static Meter system;

  // Raises `track`'s meter to the level of `buffer` (channel 0, −50 dBFS → 0, 0 dBFS → 1) or
  // lets it decay to `now`, whichever is higher. A buffer without float data or frames is
  // ignored.
  static void note(const PcmBuffer& buffer, MeetingTrack track, double now);
  // The louder meter, each decayed by e^(−4 × seconds since it was set).
  static float current(double now);
  static void reset();
};

} // namespace orv
