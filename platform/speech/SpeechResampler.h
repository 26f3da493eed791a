#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct SwrContext;

namespace orv {

// Mono float audio at any rate to the decoder's 16 kHz signed 16-bit samples (swresample).
// Keeps its filter state between calls, so one resampler serves one stream.
class SpeechResampler {
public:
  static constexpr int outputRate = 16000;
  explicit SpeechResampler(int inputRate);
  ~SpeechResampler();
  SpeechResampler(const SpeechResampler&) = delete;
  SpeechResampler& operator=(const SpeechResampler&) = delete;

  bool isValid() const { return context_ != nullptr; }
  int inputRate() const { return inputRate_; }
  // Appends the converted samples to `out`; with no input it drains what is held back.
  void convert(const float* samples, size_t count, std::vector<int16_t>& out);
  void flush(std::vector<int16_t>& out) { convert(nullptr, 0, out); }

private:
  int inputRate_;
  SwrContext* context_ = nullptr;
};

} // namespace orv
