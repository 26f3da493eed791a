/*
 * Answers asset queries from maps keyed by locale identifier and records each analysis instead of
 * decoding audio. Starting an analysis stores one Started and gives a copy to the returned object;
 * the copies share flags, audio and hints through shared pointers, so calls on the analysis show
 * up in started(). The mutex covers the list of analyses, not the maps or the shared contents.
 */
#include "platform/speech/ScriptedSpeechAnalyzer.h"

namespace orv {
namespace {

class ScriptedAnalysis final : public LiveSpeechAnalysis {
public:
  explicit ScriptedAnalysis(ScriptedSpeechAnalyzer::Started started)
      : started_(std::move(started)) {}
  void cancel() override {
    // Only the first cancel acts. Its event is sent before cancel() returns, and is left out once
    // finish() or answer() has set the finished flag.
    if (*started_.cancelled)
      return;
    *started_.cancelled = true;
    if (!*started_.finished)
      started_.handler(SpeechAnalyzer::Event{std::nullopt, true,
                                             std::make_exception_ptr(SpeechAnalysisCancelled{})});
  }
  void append(std::vector<float> samples) override {
    started_.audio->push_back(std::move(samples));
  }
  void setContextualStrings(std::vector<std::string> hints) override {
    started_.contexts->push_back(std::move(hints));
  }
  void finish() override { *started_.finished = true; }

private:
  ScriptedSpeechAnalyzer::Started started_;
};

} // namespace

void ScriptedSpeechAnalyzer::Installation::downloadAndInstall(
    std::function<void(std::exception_ptr)> done) {
  ++runs;
  // With hold set, the callback waits in pending until the test calls it; otherwise it runs before
  // this method returns.
  if (hold) {
    pending = std::move(done);
    return;
  }
  done(error);
}

std::optional<SpeechLocale>
ScriptedSpeechAnalyzer::supportedLocale(const SpeechLocale& locale) const {
  auto found = supported.find(locale.identifier);
  if (found == supported.end())
    return std::nullopt;
  return found->second;
}

SpeechAssetStatus ScriptedSpeechAnalyzer::assetStatus(const SpeechLocale& locale) const {
  auto found = statuses.find(locale.identifier);
  return found == statuses.end() ? SpeechAssetStatus::unsupported : found->second;
}

void ScriptedSpeechAnalyzer::reserve(const SpeechLocale& locale) {
  reservations.push_back(locale.identifier);
  auto after = statusAfterReserve.find(locale.identifier);
  if (after != statusAfterReserve.end())
    statuses[locale.identifier] = after->second;
}

std::shared_ptr<SpeechAssetInstallation>
ScriptedSpeechAnalyzer::installationRequest(const SpeechLocale& locale) {
  auto found = installations.find(locale.identifier);
  return found == installations.end() ? nullptr : found->second;
}

std::shared_ptr<SpeechAnalysis>
ScriptedSpeechAnalyzer::analyzeFile(const std::filesystem::path& file,
                                    const SpeechAnalysisOptions& options, Handler handler) {
  Started s;
  s.file = file;
  s.options = options;
  s.handler = std::move(handler);
  std::lock_guard lock(mutex_);
  started_.push_back(s);
  return std::make_shared<ScriptedAnalysis>(s);
}

std::shared_ptr<LiveSpeechAnalysis>
ScriptedSpeechAnalyzer::startLive(const SpeechAnalysisOptions& options, Handler handler) {
  Started s;
  s.options = options;
  s.handler = std::move(handler);
  s.live = true;
  std::lock_guard lock(mutex_);
  started_.push_back(s);
  return std::make_shared<ScriptedAnalysis>(s);
}

std::vector<ScriptedSpeechAnalyzer::Started> ScriptedSpeechAnalyzer::started() const {
  std::lock_guard lock(mutex_);
  return started_;
}

void ScriptedSpeechAnalyzer::answer(size_t index,
                                    const std::vector<SpeechRecognitionResult>& results,
                                    std::exception_ptr error) {
  // started() copies the list under the lock and releases it before the handlers run, so a handler
  // can start another analysis without deadlocking. at() throws std::out_of_range for an index
  // that has not been started.
  Started s = started().at(index);
  for (const auto& result : results)
    s.handler(Event{result, false, nullptr});
  *s.finished = true;
  // The finished flag is set before this call, so a cancel() made inside the handler sends no
  // second end.
  s.handler(Event{std::nullopt, true, error});
}

} // namespace orv
