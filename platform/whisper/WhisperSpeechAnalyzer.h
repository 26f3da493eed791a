#pragma once

#include "base/Executor.h"
#include "platform/speech/SpeechAnalyzer.h"
#include "platform/whisper/WhisperRecognizer.h"

#include <functional>
#include <memory>

namespace orv {

// The speech analyser on a loaded Whisper model, in the model's own analyser decoding state:
// available while a model is loaded, every language the model knows installed, the others
// unsupported (nothing is ever downloaded here). A file gives one result per Whisper segment
// with its words timed from the token timestamps; a live analysis decodes the newest window of
// audio (up to `windowSeconds`) each time `updateSeconds` of new audio has come, as a volatile
// result, and makes it final when the window ends in silence or is full.
class WhisperSpeechAnalyzer final : public SpeechAnalyzer {
public:
  // The loaded model, or nothing; asked on the caller's thread.
  using ModelSource = std::function<std::shared_ptr<WhisperRecognizer>()>;
  // The decoding options for a language and the hints (the prompt is built from them).
  using Decoding = std::function<WhisperDecodingOptions(const WhisperRecognizer& model,
                                                        const std::string& language,
                                                        const std::vector<std::string>& hints)>;
  struct Parameters {
    double updateSeconds = 0.5;
    double windowSeconds = 10;
    double silenceSeconds = 0.3; // the window's tail that must be quiet to end a stretch
    float silenceLevel = 0.01f;  // root mean square below which the tail is quiet
  };

  WhisperSpeechAnalyzer(ModelSource model, Decoding decoding, Executor& worker,
                        Parameters parameters);
  WhisperSpeechAnalyzer(ModelSource model, Decoding decoding, Executor& worker)
      : WhisperSpeechAnalyzer(std::move(model), std::move(decoding), worker, Parameters{}) {}

  // The words of a result: a token that begins with a space begins a word.
  static std::vector<SpeechWord> words(const WhisperResult& result);

  bool isAvailable() const override { return model_() != nullptr; }
  std::optional<SpeechLocale> supportedLocale(const SpeechLocale& locale) const override;
  std::vector<SpeechLocale> installedLocales() const override { return {}; }
  SpeechAssetStatus assetStatus(const SpeechLocale& locale) const override;
  void reserve(const SpeechLocale&) override {}
  std::shared_ptr<SpeechAssetInstallation> installationRequest(const SpeechLocale&) override {
    return nullptr;
  }
  int sampleRate() const override { return 16000; }
  std::shared_ptr<SpeechAnalysis> analyzeFile(const std::filesystem::path& file,
                                              const SpeechAnalysisOptions& options,
                                              Handler handler) override;
  std::shared_ptr<LiveSpeechAnalysis> startLive(const SpeechAnalysisOptions& options,
                                                Handler handler) override;

private:
  ModelSource model_;
  Decoding decoding_;
  Executor& worker_;
  Parameters parameters_;
};

} // namespace orv
