#pragma once

#include "platform/audio/AudioFormat.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace orv {

// Encoding of the interleaved samples that a capture hands over.
enum class SampleEncoding { float32, int16 };

// One block of captured audio, interleaved, in the source's own format. It only views the
// capture's memory: valid for the duration of the callback that receives it.
struct SampleBuffer {
  AudioFormat format;
  SampleEncoding encoding = SampleEncoding::float32;
  const uint8_t* bytes = nullptr;
  size_t byteCount = 0;
  // Host-clock time (CLOCK_MONOTONIC seconds) of the first frame, where the capture knows it.
  std::optional<double> hostTime;

  size_t bytesPerFrame() const {
    return format.channels * (encoding == SampleEncoding::float32 ? 4u : 2u);
  }
  size_t frameCount() const { return bytesPerFrame() ? byteCount / bytesPerFrame() : 0; }
};

} // namespace orv
