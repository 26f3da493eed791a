#pragma once

#include "common/MeetingTrack.h"

#include <cstdint>
#include <vector>

namespace orv {

// One block of single-channel audio of one track, as the audio feed hands it on. Gap padding is
// silence standing in for audio the capture lost, so that sample positions stay continuous.
struct MeetingAudioChunk {
  MeetingTrack track = MeetingTrack::microphone;
  std::vector<float> samples;
  double sampleRate = 0;
  int64_t startSample = 0; // counted at sampleRate from the start of the track
  bool isGapPadding = false;
};

} // namespace orv
