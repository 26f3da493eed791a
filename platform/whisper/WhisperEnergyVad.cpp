/*
 * Measures the root mean square of one frame after another in a single pass and stretches the
 * newest chunk while consecutive frames stay voiced, so one quiet frame is enough to split it.
 */
#include "platform/whisper/WhisperEnergyVad.h"

#include <algorithm>
#include <cmath>

namespace orv {

std::vector<WhisperEnergyVad::Chunk>
WhisperEnergyVad::voicedChunks(const std::vector<float>& samples) const {
  std::vector<Chunk> chunks;
  size_t length = size_t(std::max(1.0, std::round(double(sampleRate) * frameLength)));
  size_t overlap = size_t(std::max(0.0, std::round(double(sampleRate) * frameOverlap)));
  // An overlap as long as the frame would give a step of zero and an endless loop.
  size_t step = overlap < length ? length - overlap : 1;
  bool previousVoiced = false;
  for (size_t start = 0; start < samples.size(); start += step) {
    size_t end = std::min(start + length, samples.size());
    double energy = 0;
    for (size_t i = start; i < end; ++i)
      energy += double(samples[i]) * samples[i];
    bool voiced = std::sqrt(energy / double(end - start)) > energyThreshold;
    if (voiced && previousVoiced)
      chunks.back().end = end;
    else if (voiced)
      chunks.push_back({start, end});
    previousVoiced = voiced;
    // With an overlap, a further step would only measure a tail this frame already covers.
    if (end == samples.size())
      break;
  }
  return chunks;
}

} // namespace orv
