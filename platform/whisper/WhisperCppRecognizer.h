#pragma once

#include "platform/whisper/WhisperRecognizer.h"

#include <array>
#include <mutex>

struct whisper_context;
struct whisper_state;

namespace orv {

// A Whisper model loaded into whisper.cpp: one whisper_context per model, one whisper_state per
// user, made on that user's first call. Calls of one user wait for each other; calls of
// different users run at once on the shared model.
class WhisperCppRecognizer final : public WhisperRecognizer {
public:
  struct Configuration {
    // Threads of one transcription unless its options name a count.
    int threads = defaultThreads();
    // False: every transcription encodes whole 30-second windows, as whisper.cpp does by
    // default (kept for comparing the two in benchmarks).
    bool sizedAudioContext = true;
  };
  // At most 4, never more than the machine has.
  static int defaultThreads();

  // Throws WhisperRecognizerError::Code::load when the file is missing or not a model.
  static std::shared_ptr<WhisperCppRecognizer> load(const std::filesystem::path& modelFile,
                                                    Configuration configuration);
  static std::shared_ptr<WhisperCppRecognizer> load(const std::filesystem::path& modelFile) {
    return load(modelFile, Configuration{});
  }
  ~WhisperCppRecognizer() override;
  WhisperCppRecognizer(const WhisperCppRecognizer&) = delete;
  WhisperCppRecognizer& operator=(const WhisperCppRecognizer&) = delete;

  std::vector<WhisperResult> transcribe(WhisperUser user, const std::vector<float>& samples,
                                        const WhisperDecodingOptions& options,
                                        const Cancellable& cancel) override;
  void prepare(WhisperUser user) override;
  const WhisperTokenizer* tokenizer() const override { return &tokenizer_; }
  const std::vector<std::string>& supportedLanguages() const override { return languages_; }

  // The model's own audio context (encoder positions of a full 30-second window).
  int modelAudioContext() const;
  bool isMultilingual() const;

private:
  class Tokenizer final : public WhisperTokenizer {
  public:
    explicit Tokenizer(whisper_context* context) : context_(context) {}
    std::vector<int32_t> encode(std::string_view text) const override;
    int32_t firstSpecialToken() const override;

  private:
    whisper_context* context_;
  };
  struct UserState {
    std::mutex mutex;
    whisper_state* state = nullptr;
  };

  WhisperCppRecognizer(whisper_context* context, Configuration configuration);
  whisper_state* stateOf(UserState& user);

  whisper_context* context_;
  Configuration configuration_;
  Tokenizer tokenizer_;
  std::vector<std::string> languages_;
  std::array<UserState, 3> users_;
};

} // namespace orv
