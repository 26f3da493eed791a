#pragma once

#include "app/dictation/transcription/WhisperWarmUp.h"
#include "base/Executor.h"
#include "base/Outcome.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// What the live transcriber and the final pass use of the Whisper model store. Main thread
// only; completions arrive on the main executor.
class WhisperTranscribing {
public:
  template <class T> using Completion = std::function<void(Outcome<T>)>;
  virtual ~WhisperTranscribing() = default;

  // A model is loaded and nothing runs on it.
  virtual bool isReady() const = 0;
  // The key-down warm-up state (when the last pass ended, the running warm-up).
  virtual WhisperWarmUp& warmth() = 0;
  // The model variant, as the engine trace names it.
  virtual std::string modelVariant() const = 0;

  // The lower-case language code for `language` (none or empty: the current locale's).
  virtual std::string whisperLanguage(const std::optional<std::string>& language) const = 0;
  virtual bool supportsLanguage(const std::string& code) const = 0;
  // Starts a warm-up at key-down when the recogniser has idled long enough; true when started.
  virtual bool warmUpOnKeyDown() = 0;

  // Transcribes 16 kHz mono samples; fails with a WhisperFinalPassError or the recogniser's
  // own error. Setting `cancel` stops the recogniser as soon as it looks.
  virtual void transcribeSamples(std::vector<float> samples, std::optional<std::string> language,
                                 Cancellable cancel, Completion<std::string> done) = 0;
  // Loads the audio file (16 kHz, channels summed), then as transcribeSamples.
  virtual void transcribeFile(std::filesystem::path file, std::optional<std::string> language,
                              Cancellable cancel, Completion<std::string> done) = 0;
};

} // namespace orv
