#pragma once

#include <string>
#include <vector>

namespace orv {

// One stretch of one voice in a diarisation run: the speaker's identifier (valid for that run
// only), its voice embedding, and its bounds in seconds from the first analysed sample.
struct SpeakerDiarisationSegment {
  std::string speakerID;
  std::vector<float> embedding;
  float start = 0;
  float end = 0;
};

} // namespace orv
