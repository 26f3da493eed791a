#pragma once

#include "platform/diarisation/SpeakerDiarisationModels.h"

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace orv {

// The process-wide gateway to the on-device speaker diariser: loads the models once, runs one
// diarisation or embedding at a time across all tracks. Failures are MeetingLiveError's helper
// case with the engine's messages.
class MeetingFluidDiariserEngine {
public:
  // Loads the models; throws when they cannot be loaded.
  using Loader = std::function<std::shared_ptr<SpeakerDiarisationModels>()>;

  explicit MeetingFluidDiariserEngine(Loader loader);
  // Over our own feature-based models (no download).
  static MeetingFluidDiariserEngine& shared();

  void ensureModels();
  std::vector<SpeakerDiarisationSegment> diarise(const std::vector<float>& samples16k);
  // One normalised voice embedding of a whole recording at `sampleRate` Hz.
  std::vector<float> embedding(const std::vector<float>& samples, double sampleRate);

  // Scaled to length 1; nothing for an empty, non-finite or (nearly) zero vector.
  static std::optional<std::vector<float>> normalised(const std::vector<float>& vector);
  // The samples at 16 kHz; throws on a bad rate, a non-finite sample or a failed conversion.
  static std::vector<float> resampleForDiarisation(const std::vector<float>& samples,
                                                   double sampleRate);

  // Pieces of an embedding's audio are at most this long (10 s at 16 kHz).
  static constexpr size_t longestPiece = 160000;

private:
  std::shared_ptr<SpeakerDiarisationModels> models(); // ensureModels, then the manager

  Loader loader_;
  std::mutex lock_; // one run at a time; guards the fields below
  std::shared_ptr<SpeakerDiarisationModels> manager_;
  std::optional<std::shared_future<std::shared_ptr<SpeakerDiarisationModels>>> loading_;
};

} // namespace orv
