#pragma once

#include "platform/speech/SpeechRecognizer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace orv {

// A take's audio recognised by the system recogniser while it is captured, so that at key-up
// only the tail and the final search remain. The decoding is the one a file pass runs (a
// recogniser of its own, no partial results); only its input comes from the microphone instead
// of the take file. Cancelled when dropped.
class CapturedAudioRecognition {
public:
  // The final text, trimmed (possibly empty), or the recogniser's error.
  struct Answer {
    std::optional<std::string> text;
    std::optional<SpeechRecognitionError> error;
  };

  // Starts on a new recogniser of `locale`; nothing when that recogniser cannot serve.
  static std::shared_ptr<CapturedAudioRecognition> start(SpeechRecognitionSystem& system,
                                                         const SpeechLocale& locale);
  ~CapturedAudioRecognition();
  CapturedAudioRecognition(const CapturedAudioRecognition&) = delete;
  CapturedAudioRecognition& operator=(const CapturedAudioRecognition&) = delete;

  const SpeechLocale& locale() const { return locale_; }
  // Mono signed 16-bit little-endian samples; any thread. Ignored once the audio has ended.
  void appendPCM16(const std::vector<uint8_t>& bytes, double sampleRate);
  // Ends the audio; `done` runs once, on the recogniser's thread, with the final answer.
  void finish(std::function<void(Answer)> done);
  void cancel();

private:
  struct State;
  explicit CapturedAudioRecognition(SpeechLocale locale);

  SpeechLocale locale_;
  std::shared_ptr<SpeechRecognizer> recognizer_;
  std::shared_ptr<SpeechAudioBufferRequest> request_;
  std::shared_ptr<SpeechRecognitionTask> task_;
  std::shared_ptr<State> state_;
};

} // namespace orv
