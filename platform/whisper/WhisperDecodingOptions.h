#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// How one transcription decodes. WhisperParameterMapping maps each field onto whisper.cpp's
// parameters and lists the usual decoding options that whisper.cpp has no field for, with what
// stands in for them. The defaults are whisper.cpp's own behaviour.
struct WhisperDecodingOptions {
  enum class Task { transcribe, translate };

  bool verbose = false;
  Task task = Task::transcribe;
  std::string language = "en";
  bool detectLanguage = false;
  float temperature = 0.0f;
  float temperatureIncrementOnFallback = 0.2f;
  // Retries at a raised temperature when a window's decoding is judged poor; 0: none.
  int temperatureFallbackCount = 5;
  bool skipSpecialTokens = true;
  bool withoutTimestamps = false; // false: segment timestamps on
  bool wordTimestamps = false;
  std::optional<float> maxInitialTimestamp = 1.0f; // seconds
  std::vector<int32_t> promptTokens;
  bool suppressBlank = true;
  std::optional<float> compressionRatioThreshold = 2.4f;
  std::optional<float> logProbThreshold = -1.0f;
  std::optional<float> noSpeechThreshold = 0.6f;
  // Threads of one transcription; none: the recogniser's own count.
  std::optional<int> concurrentWorkerCount;
};

} // namespace orv
