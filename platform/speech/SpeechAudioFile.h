#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// Reads any audio file FFmpeg can decode (".m4a" takes, WAV...) as the decoder's input:
// 16 kHz mono signed 16-bit samples (channels are mixed down).
class SpeechAudioFile {
public:
  static std::optional<std::vector<int16_t>> read16kMono(const std::filesystem::path& path,
                                                         std::string* error = nullptr);
  // 16 kHz float samples, one a frame: the sum of the frame's channels (not their mean).
  static std::optional<std::vector<float>> read16kSummed(const std::filesystem::path& path,
                                                         std::string* error = nullptr);
};

} // namespace orv
