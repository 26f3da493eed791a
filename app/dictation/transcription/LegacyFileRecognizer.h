#pragma once

#include "app/dictation/transcription/CapturedAudioRecognition.h"
#include "app/dictation/transcription/TranscriptionError.h"
#include "base/Executor.h"
#include "platform/speech/SpeechRecognizer.h"

#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace orv {

// Transcribes a whole audio file with the system recogniser, on the device, with a limit of
// 300 seconds. The answer comes exactly once: the first of the recogniser's error, its final
// result and the time-out wins; later ones are ignored.
class LegacyFileRecognizer {
public:
  // The text (trimmed, never empty), a transcription failure, or the recogniser's own error.
  using Result = std::variant<std::string, TranscriptionError, SpeechRecognitionError>;
  static constexpr double timeoutSeconds = 300.0;

  // `timeoutQueue` runs the time-out (the shared background pool in the application).
  LegacyFileRecognizer(SpeechRecognitionSystem& system, Executor& timeoutQueue);

  // `done` is called once, on the recogniser's thread or the time-out's (or at once when the
  // recogniser cannot serve). With `captured`, the take's audio recognised while it was
  // captured in the same locale, that recognition is finished instead of reading the file; the
  // file is read when it gives no text.
  void transcribeWithLegacyRecognizer(const std::filesystem::path& file, const SpeechLocale& locale,
                                      const std::vector<std::string>& contextualStrings,
                                      std::function<void(Result)> done,
                                      std::shared_ptr<CapturedAudioRecognition> captured = nullptr);

private:
  SpeechRecognitionSystem& system_;
  Executor& timeoutQueue_;
};

} // namespace orv
