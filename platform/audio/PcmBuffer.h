#pragma once

#include "platform/audio/AudioFormat.h"

#include <cstddef>
#include <vector>

namespace orv {

// Non-interleaved 32-bit float audio: one sample vector per channel, each holding
// `frameCapacity` samples of which the first `frameLength` are valid.
struct PcmBuffer {
  AudioFormat format;
  size_t frameCapacity = 0;
  size_t frameLength = 0;
  std::vector<std::vector<float>> channels;

  // A zeroed buffer of `capacity` frames; no channel data when the format is invalid.
  static PcmBuffer make(const AudioFormat& format, size_t capacity) {
    PcmBuffer b;
    b.format = format;
    if (!format.isValid())
      return b;
    b.frameCapacity = capacity;
    b.channels.assign(format.channels, std::vector<float>(capacity, 0.0f));
    return b;
  }
  bool hasFloatChannelData() const { return !channels.empty(); }
};

} // namespace orv
