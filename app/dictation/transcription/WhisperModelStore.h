#pragma once

#include "app/dictation/transcription/ProgressThrottle.h"
#include "app/dictation/transcription/SingleFlightPreparation.h"
#include "app/dictation/transcription/TakeVocabulary.h"
#include "app/dictation/transcription/WhisperModelDisk.h"
#include "app/dictation/transcription/WhisperModelDownload.h"
#include "app/dictation/transcription/WhisperModelFailure.h"
#include "app/dictation/transcription/WhisperTranscribing.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/OwnerToken.h"
#include "platform/speech/SpeechLocale.h"
#include "platform/whisper/WhisperRecognizer.h"

#include <map>
#include <memory>
#include <set>
#include <variant>

namespace orv {

class SettingsStore;

// The process's on-device Whisper recogniser: where its model lives, whether a model is loaded
// and ready, how many transcriptions run on it, and the key-down warm-up. Transcriptions trim
// silence first, steer the recogniser with the take's glossary, and drop the phrases Whisper
// invents at the end of quiet audio. The store lives on the main executor; loading and
// recognition run on a worker.
//
// The preparation (at launch): a complete model on disk is loaded ("loading", then "ready", or
// "failed" with `load`); otherwise its files are downloaded and verified first ("downloading"
// with progress; "failed" with `download` or `diskFull`). One runs at a time; a failed
// download is tried again after a while.
class WhisperModelStore final : public WhisperTranscribing {
public:
  struct Phase {
    enum class Kind { downloading, failed, idle, loading, ready };
    Kind kind = Kind::idle;
    double progress = 0;                                     // downloading only
    WhisperModelFailure failure = WhisperModelFailure::load; // failed only
    std::string reason;  // failed: why, for the user; may be empty
    std::string refused; // failed: what the check of a model file found in place said, or ""

    static Phase idle() { return {}; }
    static Phase downloading(double progress) { return {Kind::downloading, progress}; }
    static Phase failed(WhisperModelFailure failure) { return {Kind::failed, 0, failure}; }
    static Phase failed(const WhisperModelDownloadFailure& failure) {
      return {Kind::failed, 0, failure.kind, failure.reason, failure.refused};
    }
    static Phase loading() { return {Kind::loading}; }
    static Phase ready() { return {Kind::ready}; }
    // Same case, and the same progress (a NaN never equals) or the same failure and texts.
    bool operator==(const Phase& other) const;
  };

  // Fetches the files of a variant, verifies them and writes the completion marker last.
  using Downloader = WhisperModelDownload::Downloader;

  struct Environment {
    Executor* main = nullptr;   // the store's executor; default: the main executor
    Executor* worker = nullptr; // loading and recognition; default: the store's own threads
    Clock* clock = nullptr;
    SettingsStore* settings = nullptr;
    TakeVocabulary* vocabulary = nullptr;
    std::function<SpeechLocale()> locale;
    WhisperRecognizerLoader loader;
    std::function<WhisperModelDisk()> disk; // default: WhisperModelDisk::standard
    Downloader download;                    // default: WhisperModelDownload over HTTP
    double retryAfter = 600;                // seconds after a failed download
    double progressInterval = 0.25;         // seconds between published progress values
  };

  static WhisperModelStore& shared();
  explicit WhisperModelStore(Environment environment);
  ~WhisperModelStore() override;
  WhisperModelStore(const WhisperModelStore&) = delete;
  WhisperModelStore& operator=(const WhisperModelStore&) = delete;

  const Phase& phase() const { return phase_; }
  // Observers run on the main executor after every change of the phase.
  int observePhase(std::function<void(const Phase&)> observer);
  void stopObservingPhase(int token);
  const std::shared_ptr<WhisperRecognizer>& kit() const { return kit_; }
  const SingleFlightPreparation& preparation() const { return preparation_; }
  int64_t transcriptionsInFlight() const { return transcriptionsInFlight_; }
  WhisperModelDisk disk() const { return environment_.disk(); }

  // Starts the preparation unless one is running.
  void prepare();
  // Succeeds when ready; fails with notReady when the model files are not complete, else after
  // the running preparation (if any) when the store is still not ready. Never waits for a busy
  // recogniser.
  void ensureReady(Completion<std::monostate> done);

  bool isReady() const override;
  WhisperWarmUp& warmth() override { return *warmth_; }
  std::string modelVariant() const override;
  std::string whisperLanguage(const std::optional<std::string>& language) const override;
  bool supportsLanguage(const std::string& code) const override;
  bool warmUpOnKeyDown() override;
  void transcribeSamples(std::vector<float> samples, std::optional<std::string> language,
                         Cancellable cancel, Completion<std::string> done) override;
  void transcribeFile(std::filesystem::path file, std::optional<std::string> language,
                      Cancellable cancel, Completion<std::string> done) override;

  // The language code: `language` lower-cased when given and not empty, else the locale's
  // language code, else "en".
  static std::string whisperLanguage(const std::optional<std::string>& language,
                                     const SpeechLocale& locale);
  // The voiced part of the samples with half a second on each side; nothing for silence; the
  // samples unchanged when no voice is found or a long take's voiced part is under 30 %.
  static std::vector<float> trimSilence(const std::vector<float>& samples, int sampleRate);
  // The decoding options of every transcription and warm-up.
  static WhisperDecodingOptions decodingOptions(const std::string& language,
                                                std::vector<int32_t> promptTokens);
  // The prompt tokens of a glossary line: " " + line encoded, ordinary tokens only, the last
  // 120 of them.
  static std::vector<int32_t> glossaryTokens(const WhisperTokenizer& tokenizer,
                                             const std::string& line);
  // The texts joined with single spaces, runs of blanks and line breaks made one space.
  static std::string joinedText(const std::vector<WhisperResult>& results);

  // Drops the phrases Whisper invents at the end of quiet audio ("Thank you.", "Thanks for
  // watching!") clause by clause from the end.
  static std::string stripPhantomPhrases(std::string_view text);
  // Where the last clause begins; nothing for an empty text or one of only ".", "!", "?".
  static std::optional<size_t> lastClause(std::string_view text);
  // Lower-case letters of the clause, words joined with single spaces.
  static std::string phantomKey(std::string_view clause);
  static const std::set<std::string>& phantomPhrases();

private:
  void setPhase(Phase phase);
  void load(int generation, const WhisperModelDisk& disk);
  void finishPreparation(int generation, std::optional<WhisperModelDownloadFailure> failure);
  template <class T> void deliver(Completion<T> done, Outcome<T> outcome);
  void runRecognizer(std::shared_ptr<WhisperRecognizer> kit, std::vector<float> samples,
                     WhisperDecodingOptions options, std::optional<std::string> glossary,
                     Cancellable cancel, Completion<std::string> done);

  Environment environment_;
  Phase phase_;
  std::shared_ptr<WhisperRecognizer> kit_;
  SingleFlightPreparation preparation_;
  int64_t transcriptionsInFlight_ = 0;
  std::shared_ptr<WhisperWarmUp> warmth_;
  std::map<int, std::function<void(const Phase&)>> observers_;
  int nextObserver_ = 1;
  std::shared_ptr<ProgressThrottle> throttle_;
  Cancellable retry_;
  OwnerToken<WhisperModelStore> life_{this}; // last: ends first
};

} // namespace orv
