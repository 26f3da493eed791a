#pragma once

#include "platform/whisper/WhisperDecodingOptions.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orv {
class WhisperRecognizer;
}

namespace orv::test {

// Whisper model files with random weights in whisper.cpp's ggml layout, for tests and
// benchmarks: the shapes of real models (so loading and timing are real), meaningless text.
// The vocabulary holds every single byte, the space-dash and space-apostrophe tokens and
// filler words up to the real size.
class RandomWhisperModel {
public:
  enum class Shape { tiny, base };

  // Writes the model; the same seed gives the same file.
  static void write(const std::filesystem::path& file, Shape shape, bool multilingual = true,
                    uint64_t seed = 20);
  // A multilingual tiny model, made once for the build folder and shared by every test
  // process after that.
  static const std::filesystem::path& tiny();
  // The same for an English-only tiny model.
  static const std::filesystem::path& tinyEnglish();
  // Decoding options for an analyser on these models: the language only, and no temperature
  // fallback (random weights would retry every window).
  static WhisperDecodingOptions decoding(const WhisperRecognizer& model,
                                         const std::string& language,
                                         const std::vector<std::string>& hints);
};

} // namespace orv::test
