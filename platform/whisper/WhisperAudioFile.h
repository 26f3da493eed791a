#pragma once

#include <filesystem>
#include <vector>

namespace orv {

// The recogniser's audio loader: any file FFmpeg decodes, as 16 kHz samples with all channels
// summed into one.
class WhisperAudioFile {
public:
  // Throws WhisperRecognizerError::Code::audio when the file cannot be read or decoded.
  static std::vector<float> load(const std::filesystem::path& file);
};

} // namespace orv
