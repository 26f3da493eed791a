#pragma once

#include "app/dictation/transcription/OnDeviceAudioFeed.h"
#include "app/dictation/transcription/OnDeviceStreamingError.h"
#include "app/dictation/transcription/StreamingTranscriber.h"
#include "app/dictation/transcription/WhisperTakeAudio.h"
#include "app/dictation/transcription/WhisperTranscribing.h"
#include "base/Clock.h"
#include "base/DeadlineRace.h"
#include "base/Executor.h"
#include "platform/speech/SpeechAnalyzer.h"

#include <memory>
#include <optional>
#include <set>

namespace orv {

// The live on-device transcriber of one take: the take's PCM streams into the speech analyser
// for the preview (biased by the take's keywords) and into the take's Whisper buffer; at key-up
// the analyser is torn down and the Whisper final pass over the whole take gives the final
// text. When the analyser fails mid-take while Whisper can still carry the take, the take goes
// on on Whisper alone. Main executor only, except append().
class OnDeviceStreamingTranscriber final
    : public LiveEngine,
      public std::enable_shared_from_this<OnDeviceStreamingTranscriber> {
public:
  // Opens the analysis in place of the analyser path (tests, other engines); answers once.
  using AnalyzerOpener = std::function<void(const std::vector<std::string>& keywords,
                                            std::function<void(Outcome<std::monostate>)> done)>;
  struct Environment {
    Executor* main = nullptr;
    Clock* clock = nullptr;
    SpeechAnalyzer* analyzer = nullptr;
    Executor* background = nullptr; // the delayed model install
    std::function<SpeechLocale()> currentLocale;
  };
  static constexpr double installDelaySeconds = 20;

  // `feedQueue` runs the feed's steps (a serial queue of the take's own when absent).
  static std::shared_ptr<OnDeviceStreamingTranscriber>
  make(Environment environment, std::optional<std::string> languageCode,
       std::shared_ptr<WhisperTakeAudio> takeAudio, WhisperTranscribing* whisper,
       AnalyzerOpener analyzerOpener = {}, std::shared_ptr<Executor> feedQueue = {});
  ~OnDeviceStreamingTranscriber() override;

  std::function<void(const std::string&)> onPartial;
  std::function<void(const std::string&)> onFinal;
  std::function<void(std::exception_ptr)> onFailure;
  std::function<void()> onEngineReady;
  std::function<void()> onFirstFrame;

  void setOnPartial(std::function<void(const std::string&)> callback) override {
    onPartial = std::move(callback);
  }
  void setOnFailure(std::function<void(std::exception_ptr)> callback) override {
    onFailure = std::move(callback);
  }
  void start(std::vector<std::string> keywords,
             std::function<void(Outcome<std::monostate>)> done) override;
  void updateKeywords(std::vector<std::string> keywords) override;
  void append(std::string_view pcm) override;
  std::function<void()> finish(std::function<void(Outcome<std::string>)> done) override;
  void cancel() override;
  CapturedAudio capturedAudio() const override;
  std::string engineTrace() const override;

  // The short reason tag of any error of live transcription.
  static std::string failureTag(const std::exception_ptr& error);
  // Line breaks made spaces, trimmed, empties and repeats (ignoring case) dropped, each cut to
  // 50 characters, at most 100.
  static std::vector<std::string> sanitizedKeywords(const std::vector<std::string>& keywords);
  // The analyser's locale for a language code (none or empty: the current locale's, else
  // "en"): the code with the current region first, then the code alone.
  static std::optional<SpeechLocale> resolveLocale(const SpeechAnalyzer& analyzer,
                                                   const std::optional<std::string>& languageCode,
                                                   const SpeechLocale& current);
  // Installs a merely supported model `delay` seconds later, once per locale per process (again
  // after a failed install).
  static void scheduleModelInstall(const SpeechLocale& locale, double delay, Environment env);
  // For tests: forgets the installs scheduled so far.
  static void forgetScheduledInstalls();

  const std::optional<int64_t>& whisperMilliseconds() const { return whisperMilliseconds_; }
  bool analyzerLostWithWhisperCarrying() const { return analyzerLostWithWhisperCarrying_; }
  bool hasAnalyzer() const { return analysis_ != nullptr; }
  OnDeviceAudioFeed& feed() { return *feed_; }

private:
  OnDeviceStreamingTranscriber(Environment environment, std::optional<std::string> languageCode,
                               std::shared_ptr<WhisperTakeAudio> takeAudio,
                               WhisperTranscribing* whisper, AnalyzerOpener analyzerOpener);
  struct AnalysisSlot; // the live analysis, as the feed's queue reaches it
  Outcome<std::monostate> connectChecks(const std::vector<std::string>& keywords);
  void connect(std::vector<std::string> keywords);
  void connected(Outcome<std::monostate> outcome);
  bool stopCheckFails() const;
  void onAnalysisEvent(const SpeechAnalyzer::Event& event);
  void analyzerFailed(std::exception_ptr error);
  bool whisperCanCarry() const;
  void stopAnalyzer();
  void clearCallbacks();

  Environment env_;
  std::optional<std::string> languageCode_;
  std::shared_ptr<AnalysisSlot> slot_;
  std::unique_ptr<OnDeviceAudioFeed> feed_;
  std::shared_ptr<WhisperTakeAudio> takeAudio_;
  WhisperTranscribing* whisper_;
  AnalyzerOpener analyzerOpener_;
  std::optional<int64_t> whisperMilliseconds_;
  std::optional<double> whisperIdleAtKeydown_;
  bool warmedAtKeydown_ = false;
  // The one connect: its cancel flag, its outcome once known, and who waits for it.
  std::optional<Cancellable> connectTask_;
  std::optional<Outcome<std::monostate>> connectOutcome_;
  std::vector<std::function<void(Outcome<std::monostate>)>> connectWaiters_;
  std::shared_ptr<LiveSpeechAnalysis> analysis_;
  std::optional<std::vector<std::string>> latestKeywords_;
  std::string committed_; // final results so far
  bool isFlushing_ = false;
  bool isCancelled_ = false;
  bool analyzerStopped_ = false;
  bool analyzerLostWithWhisperCarrying_ = false;
  std::shared_ptr<DeadlineRace<std::string>> pass_;
};

} // namespace orv
