#pragma once

#include <cstdint>
#include <string>

namespace orv {

// Rate and channel layout of audio. Buffers of our own (PcmBuffer) are 32-bit float,
// non-interleaved; a format with a zero rate or no channels describes nothing.
struct AudioFormat {
  double sampleRate = 0;
  uint32_t channels = 0;

  bool isValid() const { return sampleRate > 0 && channels > 0; }
  bool operator==(const AudioFormat&) const = default;
  // "48000 Hz, 2 ch, float32" as printed in diagnostics.
  std::string description() const;
};

} // namespace orv
