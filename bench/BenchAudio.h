#pragma once

// Audio helpers shared by the capture benchmarks.

#include "platform/audio/AudioFormat.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace orv::bench {

// A folder of this run under the temporary folder, created.
inline std::filesystem::path scratch(const std::string& prefix = "orv-bench") {
  auto p = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(p);
  return p;
}

// Interleaved float samples of a 440 Hz tone at 0.3 in every channel.
inline std::vector<float> tone(const AudioFormat& format, size_t frames) {
  std::vector<float> data(frames * format.channels);
  for (size_t f = 0; f < frames; ++f)
    for (uint32_t c = 0; c < format.channels; ++c)
      data[f * format.channels + c] =
          0.3f * float(std::sin(2 * M_PI * 440 * double(f) / format.sampleRate));
  return data;
}

} // namespace orv::bench
