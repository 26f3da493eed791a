#pragma once

#include "base/Executor.h"
#include "platform/speech/SpeechLocale.h"
#include "platform/speech/SpeechRecognitionResult.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv {

// Whether the analyser's model of a language is on this machine.
enum class SpeechAssetStatus { unsupported, supported, downloading, installed };

// What one analysis listens for: its language and the hints (at most the first 100 are used).
struct SpeechAnalysisOptions {
  SpeechLocale locale;
  std::vector<std::string> contextualStrings;
  bool wordTimes = false; // time every word (file analysis)
  Cancellable cancel;     // setting it stops the analysis, as cancel() does
};

// A running analysis; cancelling it stops the decoding, and its handler then gets the
// cancellation as its last call.
class SpeechAnalysis {
public:
  virtual ~SpeechAnalysis() = default;
  virtual void cancel() = 0;
};

// A live analysis fed with 16 kHz mono samples while the user speaks. Its handler gets volatile
// results for the newest stretch of audio and final ones once a stretch is done.
class LiveSpeechAnalysis : public SpeechAnalysis {
public:
  virtual void append(std::vector<float> samples16k) = 0;
  virtual void setContextualStrings(std::vector<std::string> hints) = 0;
  // No more audio: the rest is decoded, then the handler's last call comes.
  virtual void finish() = 0;
};

// An installation of a language's model; `done` gets nothing on success or the error.
class SpeechAssetInstallation {
public:
  virtual ~SpeechAssetInstallation() = default;
  virtual void downloadAndInstall(std::function<void(std::exception_ptr)> done) = 0;
};

// The speech analyser: transcription of whole files and of live audio with an on-device model,
// beside the system recogniser. Availability and languages are asked on the caller's thread and
// never block; analyses run on the analyser's own threads.
class SpeechAnalyzer {
public:
  // Each result (file: one per piece of text, in order; live: volatile or final), then exactly
  // one last call with `ended` set and the error, if the analysis failed or was cancelled.
  struct Event {
    std::optional<SpeechRecognitionResult> result;
    bool ended = false;
    std::exception_ptr error;
  };
  using Handler = std::function<void(const Event&)>;

  virtual ~SpeechAnalyzer() = default;
  virtual bool isAvailable() const = 0;
  // The supported locale equivalent to `locale`, if any.
  virtual std::optional<SpeechLocale> supportedLocale(const SpeechLocale& locale) const = 0;
  virtual std::vector<SpeechLocale> installedLocales() const = 0;
  virtual SpeechAssetStatus assetStatus(const SpeechLocale& locale) const = 0;
  // Keeps a language's model on the machine; may fail.
  virtual void reserve(const SpeechLocale& locale) = 0;
  // Nothing when no installation can be made.
  virtual std::shared_ptr<SpeechAssetInstallation>
  installationRequest(const SpeechLocale& locale) = 0;
  // The audio rate the analyser takes (mono float samples).
  virtual int sampleRate() const = 0;

  virtual std::shared_ptr<SpeechAnalysis> analyzeFile(const std::filesystem::path& file,
                                                      const SpeechAnalysisOptions& options,
                                                      Handler handler) = 0;
  virtual std::shared_ptr<LiveSpeechAnalysis> startLive(const SpeechAnalysisOptions& options,
                                                        Handler handler) = 0;
};

// The analyser of a machine without one: unavailable, every language unsupported.
class UnavailableSpeechAnalyzer final : public SpeechAnalyzer {
public:
  static UnavailableSpeechAnalyzer& shared();
  bool isAvailable() const override { return false; }
  std::optional<SpeechLocale> supportedLocale(const SpeechLocale&) const override { return {}; }
  std::vector<SpeechLocale> installedLocales() const override { return {}; }
  SpeechAssetStatus assetStatus(const SpeechLocale&) const override {
    return SpeechAssetStatus::unsupported;
  }
  void reserve(const SpeechLocale&) override {}
  std::shared_ptr<SpeechAssetInstallation> installationRequest(const SpeechLocale&) override {
    return nullptr;
  }
  int sampleRate() const override { return 16000; }
  std::shared_ptr<SpeechAnalysis>
  analyzeFile(const std::filesystem::path&, const SpeechAnalysisOptions&, Handler handler) override;
  std::shared_ptr<LiveSpeechAnalysis> startLive(const SpeechAnalysisOptions&,
                                                Handler handler) override;
};

// The error that ends a cancelled analysis.
struct SpeechAnalysisCancelled : std::runtime_error {
  SpeechAnalysisCancelled() : std::runtime_error("The analysis was cancelled.") {}
};

// The error of an analysis on an analyser that has no model.
struct SpeechAnalyzerUnavailable : std::runtime_error {
  SpeechAnalyzerUnavailable() : std::runtime_error("The speech analyser is not available.") {}
};

} // namespace orv
