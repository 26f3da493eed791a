#pragma once

#include "platform/speech/SpeechAnalyzer.h"

#include <map>
#include <mutex>

namespace orv {

// An analyser for callers' tests, with a scripted asset inventory: the test sets availability,
// the supported and installed languages and each language's status, hands out installation
// requests, and answers every analysis through its recorded handler.
class ScriptedSpeechAnalyzer final : public SpeechAnalyzer {
public:
  struct Started {
    std::filesystem::path file; // file analyses
    SpeechAnalysisOptions options;
    Handler handler;
    bool live = false;
    std::shared_ptr<bool> cancelled = std::make_shared<bool>(false);
    std::shared_ptr<bool> finished = std::make_shared<bool>(false);
    std::shared_ptr<std::vector<std::vector<float>>> audio =
        std::make_shared<std::vector<std::vector<float>>>();
    std::shared_ptr<std::vector<std::vector<std::string>>> contexts =
        std::make_shared<std::vector<std::vector<std::string>>>();
  };
  // A scripted installation: it records that it ran and answers with `error`.
  struct Installation final : SpeechAssetInstallation {
    std::exception_ptr error;
    int runs = 0;
    std::function<void(std::exception_ptr)> pending; // held when `hold` is set
    bool hold = false;
    void downloadAndInstall(std::function<void(std::exception_ptr)> done) override;
  };

  bool available = true;
  // identifier -> the supported locale given as equivalent.
  std::map<std::string, SpeechLocale> supported;
  std::vector<SpeechLocale> installed;
  std::map<std::string, SpeechAssetStatus> statuses; // missing: unsupported
  std::map<std::string, std::shared_ptr<Installation>> installations;
  std::vector<std::string> reservations;
  // Statuses that the next reserve() of a language sets.
  std::map<std::string, SpeechAssetStatus> statusAfterReserve;

  bool isAvailable() const override { return available; }
  std::optional<SpeechLocale> supportedLocale(const SpeechLocale& locale) const override;
  std::vector<SpeechLocale> installedLocales() const override { return installed; }
  SpeechAssetStatus assetStatus(const SpeechLocale& locale) const override;
  void reserve(const SpeechLocale& locale) override;
  std::shared_ptr<SpeechAssetInstallation> installationRequest(const SpeechLocale& locale) override;
  int sampleRate() const override { return 16000; }
  std::shared_ptr<SpeechAnalysis> analyzeFile(const std::filesystem::path& file,
                                              const SpeechAnalysisOptions& options,
                                              Handler handler) override;
  std::shared_ptr<LiveSpeechAnalysis> startLive(const SpeechAnalysisOptions& options,
                                                Handler handler) override;

  std::vector<Started> started() const;
  // Answers analysis `index` with results and ends it (with `error` when given).
  void answer(size_t index, const std::vector<SpeechRecognitionResult>& results,
              std::exception_ptr error = nullptr);

private:
  mutable std::mutex mutex_;
  std::vector<Started> started_;
};

} // namespace orv
