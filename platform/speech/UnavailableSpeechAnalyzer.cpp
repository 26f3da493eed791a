/*
 * Answers every request for speech analysis with a SpeechAnalyzerUnavailable error, then returns
 * an analysis object whose methods do nothing.
 */
#include "platform/speech/SpeechAnalyzer.h"

namespace orv {
namespace {

// Ends at once; later calls do nothing.
class EndedAnalysis final : public LiveSpeechAnalysis {
public:
  void cancel() override {}
  void append(std::vector<float>) override {}
  void setContextualStrings(std::vector<std::string>) override {}
  void finish() override {}
};

} // namespace

UnavailableSpeechAnalyzer& UnavailableSpeechAnalyzer::shared() {
  // Built on the first call; the language makes that initialisation safe between threads.
  static UnavailableSpeechAnalyzer analyzer;
  return analyzer;
}

std::shared_ptr<SpeechAnalysis> UnavailableSpeechAnalyzer::analyzeFile(const std::filesystem::path&,
                                                                       const SpeechAnalysisOptions&,
                                                                       Handler handler) {
  // Runs on the caller's thread before this returns, so the handler gets its error before the
  // caller holds the analysis.
  handler(Event{std::nullopt, true, std::make_exception_ptr(SpeechAnalyzerUnavailable{})});
  return std::make_shared<EndedAnalysis>();
}

std::shared_ptr<LiveSpeechAnalysis>
UnavailableSpeechAnalyzer::startLive(const SpeechAnalysisOptions&, Handler handler) {
  handler(Event{std::nullopt, true, std::make_exception_ptr(SpeechAnalyzerUnavailable{})});
  return std::make_shared<EndedAnalysis>();
}

} // namespace orv
