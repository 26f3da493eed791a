#pragma once

#include "platform/audio/AudioFormat.h"
#include "platform/audio/PcmBuffer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct soxr;

namespace orv {

// Streaming sample-rate and channel converter between two float formats (libsoxr). Output
// channel n takes input channel channelMap()[n]; an entry of -1 is an output channel that no
// input channel feeds (it stays silent). The resampler keeps its history between calls, so one
// converter serves one stream, used by one thread at a time.
class AudioConverter {
public:
  // Nothing (and `error` set) when either format is invalid or the resampler cannot be made.
  static std::unique_ptr<AudioConverter> create(const AudioFormat& input, const AudioFormat& output,
                                                std::string* error = nullptr);
  ~AudioConverter();
  AudioConverter(const AudioConverter&) = delete;
  AudioConverter& operator=(const AudioConverter&) = delete;

  const AudioFormat& inputFormat() const { return input_; }
  const AudioFormat& outputFormat() const { return output_; }
  const std::vector<int>& channelMap() const { return channelMap_; }
  void setChannelMap(std::vector<int> map);

  // Converts `input` (in inputFormat()) into `output` (in outputFormat(), frameCapacity set),
  // filling it from frame 0 and setting its frameLength. The resampler may hold frames back
  // for the next call. False with `error` set on failure.
  bool convert(const PcmBuffer& input, PcmBuffer& output, std::string* error = nullptr);
  // The same from frame `offset` of `input`, telling in `consumed` how many input frames were
  // taken: when `output` fills up, the rest of the input is for the next call. With no input
  // frames left it only hands out what the resampler holds ready.
  bool convert(const PcmBuffer& input, size_t offset, size_t& consumed, PcmBuffer& output,
               std::string* error = nullptr);
  // End of the stream: hands out what the resampler still holds, as much as fits in `output`.
  // Call until it gives no frames, then reset() before converting more.
  bool drain(PcmBuffer& output, std::string* error = nullptr);
  // Forgets the stream so far (held frames included).
  void reset();

  // One mono stream converted whole from rate `from` to rate `to`, the resampler's held-back
  // frames included: at most `capacity` frames come out. Nothing when a rate is not positive or
  // the resampler fails.
  static std::optional<std::vector<float>> resampleWhole(const std::vector<float>& samples,
                                                         double from, double to, size_t capacity);

private:
  AudioConverter(const AudioFormat& input, const AudioFormat& output, soxr* resampler);

  AudioFormat input_;
  AudioFormat output_;
  std::vector<int> channelMap_;
  soxr* resampler_ = nullptr; // none when the rates are equal
  std::vector<const float*> inPointers_;
  std::vector<float*> outPointers_;
  std::vector<float> silence_;
};

} // namespace orv
