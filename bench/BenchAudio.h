#pragma once

// Audio helpers shared by the capture benchmarks.

#include "platform/audio/AudioFormat.h"

#include <cmath>
#include <cstdint>
#include <cstring>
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

// A voice-like take as the recorder keeps it (16-bit, 24 kHz): a few harmonics under a
// syllable-rate envelope, with a little noise.
inline std::vector<uint8_t> voiceTake(double seconds) {
  std::vector<uint8_t> bytes(size_t(seconds * 24000) * 2);
  uint32_t x = 1;
  for (size_t i = 0; i < bytes.size() / 2; ++i) {
    double t = double(i) / 24000.0;
    double envelope = 0.5 + 0.5 * std::sin(2 * M_PI * 4 * t);
    double voice = std::sin(2 * M_PI * 140 * t) + 0.5 * std::sin(2 * M_PI * 280 * t) +
                   0.25 * std::sin(2 * M_PI * 560 * t);
    x = x * 1664525u + 1013904223u;
    double v = 0.2 * envelope * voice + 0.01 * (double(x >> 8) / double(1 << 24) - 0.5);
    auto sample = int16_t(v * 32767);
    std::memcpy(bytes.data() + 2 * i, &sample, 2);
  }
  return bytes;
}

} // namespace orv::bench
