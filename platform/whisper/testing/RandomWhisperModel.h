#pragma once

#include <cstdint>
#include <filesystem>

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
};

} // namespace orv::test
