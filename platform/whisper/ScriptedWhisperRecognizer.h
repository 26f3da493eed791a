#pragma once

#include "platform/whisper/WhisperRecognizer.h"

#include <condition_variable>
#include <functional>
#include <mutex>

namespace orv {

// A recogniser for callers' tests: it records every transcription, answers from a script, and
// can hold transcriptions until the test releases them (or they are cancelled), to play a
// recogniser that is still busy.
class ScriptedWhisperRecognizer final : public WhisperRecognizer {
public:
  struct Call {
    WhisperUser user = WhisperUser::finalPass;
    std::vector<float> samples;
    WhisperDecodingOptions options;
  };
  // Runs on the transcribing thread; may throw to fail the transcription.
  using Script = std::function<std::vector<WhisperResult>(const Call&)>;

  // Token numbers: each byte's value plus `firstSpecial` / 2, or the test's own encoder.
  class Tokenizer final : public WhisperTokenizer {
  public:
    std::function<std::vector<int32_t>(std::string_view)> encoder;
    int32_t firstSpecial = 50257;
    std::vector<int32_t> encode(std::string_view text) const override;
    int32_t firstSpecialToken() const override { return firstSpecial; }
  };

  explicit ScriptedWhisperRecognizer(std::vector<std::string> languages = {"en", "de", "fr"});

  void script(Script script);
  void replyAlways(std::vector<std::string> texts);
  // While held, transcriptions wait for release() or their cancellation (unless
  // `deafToCancellation`, to play a recogniser that does not look at its abort callback).
  void hold(bool deafToCancellation = false);
  void release();
  // Waits (real time, bounded) until `count` transcriptions have started.
  bool waitForCalls(size_t count, double seconds = 5) const;

  // Records the user; throws WhisperRecognizerError::Code::transcription when `prepareFails`.
  void prepare(WhisperUser user) override;
  std::vector<WhisperUser> prepared() const;
  bool prepareFails = false;
  std::vector<Call> calls() const;
  size_t running() const;
  void setTokenizerAbsent(bool absent) { tokenizerAbsent_ = absent; }
  Tokenizer& scriptedTokenizer() { return tokenizer_; }

  std::vector<WhisperResult> transcribe(WhisperUser user, const std::vector<float>& samples,
                                        const WhisperDecodingOptions& options,
                                        const Cancellable& cancel) override;
  const WhisperTokenizer* tokenizer() const override {
    return tokenizerAbsent_ ? nullptr : &tokenizer_;
  }
  const std::vector<std::string>& supportedLanguages() const override { return languages_; }

private:
  std::vector<std::string> languages_;
  Tokenizer tokenizer_;
  bool tokenizerAbsent_ = false;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  Script script_;
  std::vector<Call> calls_;
  std::vector<WhisperUser> prepared_;
  bool held_ = false;
  bool deaf_ = false;
  size_t running_ = 0;
};

} // namespace orv
