#pragma once

#include <cstddef>
#include <vector>

namespace orv {

// A voice-activity detector by loudness: the samples are cut into frames, a frame whose RMS
// energy is above the threshold is voiced, and runs of voiced frames make the chunks.
class WhisperEnergyVad {
public:
  struct Chunk {
    size_t start = 0; // first sample
    size_t end = 0;   // one past the last sample
    bool operator==(const Chunk&) const = default;
  };

  int sampleRate = 16000;
  double frameLength = 0.1;  // seconds
  double frameOverlap = 0.0; // seconds shared by neighbouring frames
  float energyThreshold = 0.02f;

  // The voiced chunks of `samples`, in order.
  std::vector<Chunk> voicedChunks(const std::vector<float>& samples) const;
};

} // namespace orv
