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
};

} // namespace orv
