#pragma once

#include "platform/diarisation/SpeakerDiarisationSegment.h"

#include <vector>

namespace orv {

// A loaded diariser over 16 kHz mono samples. Each operation throws on failure.
class SpeakerDiarisationModels {
public:
  virtual ~SpeakerDiarisationModels() = default;
  // A complete diarisation of the samples from time 0.
  virtual std::vector<SpeakerDiarisationSegment> diarise(const std::vector<float>& samples) = 0;
  // Forgets the speakers of earlier runs.
  virtual void resetSpeakers() = 0;
  // One voice embedding of the samples.
  virtual std::vector<float> embedding(const std::vector<float>& samples) = 0;
};

} // namespace orv
