#pragma once

#include "platform/diarisation/SpeakerDiarisationModels.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace orv {

// Our own speaker models over 16 kHz audio: energy voice activity with an adaptive floor,
// log-mel cepstra through FFmpeg's FFT, an utterance embedding of the cepstra's means and
// deviations (means taken against the whole run's), and agglomerative cosine clustering of the
// utterances of one run. Nothing is downloaded: the "models" are these parameters and an
// optional projection of the embedding.
class FeatureSpeakerModels final : public SpeakerDiarisationModels {
public:
  struct Parameters {
    size_t frameLength = 400; // 25 ms
    size_t hop = 160;         // 10 ms
    size_t fftSize = 512;
    size_t melBands = 26;
    size_t cepstra = 12; // c1...c12
    double floorPercentile = 0.1;
    double speechAboveFloorDb = 9;
    double quietestSpeechDb = -55; // below it nothing is speech, whatever the floor
    size_t shortestUtterance = 30; // frames
    size_t longestUtterance = 150; // frames
    double mergeSimilarity = 0.8;
    // A text file of rows of numbers: the embedding is multiplied by this matrix.
    std::optional<std::filesystem::path> projection;
  };
  using SampleRange = std::pair<int64_t, int64_t>; // half-open, in samples

  // Throws when the projection file cannot be read.
  explicit FeatureSpeakerModels(Parameters parameters);

  std::vector<SpeakerDiarisationSegment> diarise(const std::vector<float>& samples) override;
  void resetSpeakers() override {}
  std::vector<float> embedding(const std::vector<float>& samples) override;

  // The stretches that the voice activity test takes for speech.
  static std::vector<SampleRange> speechRanges(const std::vector<float>& samples,
                                               const Parameters& parameters);

private:
  struct Features {
    std::vector<std::vector<float>> cepstra; // per frame
    std::vector<bool> speech;                // per frame
  };
  Features analyse(const std::vector<float>& samples) const;
  std::vector<float> embed(const std::vector<std::vector<float>>& frames,
                           const std::vector<float>& mean) const;

  Parameters parameters_;
  std::vector<std::vector<float>> projection_;
};

} // namespace orv
