#include "app/meetings/transcription/OnDeviceMeetingTrackProvider.h"

#include "app/dictation/corrections/PersonalCorrections.h"
#include "app/dictation/take/OnDeviceTranscriber.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "app/dictation/testing/SpeechTestAudio.h"
#include "app/dictation/transcription/tests/WhisperStoreTestSupport.h"
#include "app/meetings/transcription/MeetingWindowTranscriber.h"
#include "base/Crypto.h"
#include "base/ManualClock.h"
#include "base/WorkerPool.h"
#include "platform/speech/ScriptedSpeechAnalyzer.h"
#include "platform/speech/ScriptedSpeechSystem.h"
#include "platform/whisper/WhisperCppRecognizer.h"
#include "platform/whisper/WhisperSpeechAnalyzer.h"
#include "platform/whisper/testing/RandomWhisperModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace orv {
namespace {

using Segments = std::vector<MeetingSegment>;

// The on-device transcriber on a given analyser, a scripted system recogniser and the manual
// clock, and the provider over it.
struct ProviderBench {
  ManualClock clock;
  std::unique_ptr<SettingsStore> settings = test::freshSettings();
  ScriptedSpeechSystem speech;
  std::unique_ptr<OnDeviceTranscriber> transcriber;
  std::unique_ptr<OnDeviceMeetingTrackProvider> provider;

  explicit ProviderBench(SpeechAnalyzer& analyzer) {
    OnDeviceTranscriber::Environment e{
        &clock,  &clock,    settings.get(), nullptr,
        &speech, &analyzer, &clock,         [] {
                                         return SpeechLocale{"en_US"}; }};
    transcriber = std::make_unique<OnDeviceTranscriber>(e);
    provider = std::make_unique<OnDeviceMeetingTrackProvider>(*transcriber, *settings);
  }
  std::optional<Outcome<Segments>> transcribe(const std::filesystem::path& file) {
    std::optional<Outcome<Segments>> out;
    provider->transcribe(file, Cancellable{}, [&](Outcome<Segments> o) { out = std::move(o); });
    clock.runPending();
    return out;
  }
};

// The hints are the corrected spellings first, then the custom dictionary's hints, each kept
// once ignoring case; the analyser's timed words come back as segments without a no-speech
// probability.
TEST(OnDeviceMeetingTrackProviderTest, HintsAndSegments) {
  ScriptedSpeechAnalyzer analyzer;
  analyzer.supported["en_US"] = {"en_US"};
  analyzer.statuses["en_US"] = SpeechAssetStatus::installed;
  ProviderBench bench(analyzer);
  ASSERT_FALSE(PersonalCorrections::save({{Crypto::randomUUID(), "cube ernest", "Kubernetes"},
                                          {Crypto::randomUUID(), "orvin dell", "ORVINDLE"}},
                                         *bench.settings));
  bench.settings->set("customDictionary",
                      std::vector<std::string>{"kubernetes", "  Grafana\n", "grafana", "Orvindle"});
  test::TemporaryFolder folder;
  auto file = folder.path / "window.m4a";
  std::ofstream(file) << "audio";

  std::optional<Outcome<Segments>> out;
  bench.provider->transcribe(file, Cancellable{}, [&](Outcome<Segments> o) { out = o; });
  bench.clock.runPending();
  ASSERT_EQ(analyzer.started().size(), 1u);
  EXPECT_EQ(analyzer.started()[0].options.contextualStrings,
            (std::vector<std::string>{"Kubernetes", "ORVINDLE", "Grafana"}));
  analyzer.answer(0, {{"hello there.", {{0.0, 0.4, "hello"}, {0.5, 0.9, " there."}}, true}});
  bench.clock.runPending();
  ASSERT_TRUE(out && out->ok());
  EXPECT_EQ(out->value(), (Segments{{0.0, 0.9, "hello there.", std::nullopt}}));

  // A window file that is gone gives nothing to say, not an error.
  auto gone = bench.transcribe(file.parent_path() / "gone.m4a");
  ASSERT_TRUE(gone && gone->ok());
  EXPECT_TRUE(gone->value().empty());
  EXPECT_EQ(analyzer.started().size(), 1u);
}

// Passes decodes on to a loaded model, noting when one has begun.
class EnteredWhisperRecognizer final : public WhisperRecognizer {
public:
  explicit EnteredWhisperRecognizer(std::shared_ptr<WhisperRecognizer> model)
      : model_(std::move(model)) {}
  std::vector<WhisperResult> transcribe(WhisperUser user, const std::vector<float>& samples,
                                        const WhisperDecodingOptions& options,
                                        const Cancellable& cancel) override {
    entered = true;
    return model_->transcribe(user, samples, options, cancel);
  }
  const WhisperTokenizer* tokenizer() const override { return model_->tokenizer(); }
  const std::vector<std::string>& supportedLanguages() const override {
    return model_->supportedLanguages();
  }
  std::atomic<bool> entered{false};

private:
  std::shared_ptr<WhisperRecognizer> model_;
};

// Hands the window transcriber's calls to the real provider and keeps what the provider
// answered, which the race no longer passes on once it is decided.
class ProviderAnswers final : public MeetingTrackProvider {
public:
  explicit ProviderAnswers(MeetingTrackProvider& real) : real_(real) {}
  std::string name() const override { return real_.name(); }
  void transcribe(const std::filesystem::path& file, Cancellable cancel, Completion done) override {
    real_.transcribe(file, cancel, [this, done](Outcome<Segments> o) {
      answers.push_back(o);
      done(std::move(o));
    });
  }
  std::vector<Outcome<Segments>> answers;

private:
  MeetingTrackProvider& real_;
};

// A track that misses its deadline, or whose meeting is replaced, stops the decode under way on
// the random-weight model: the decode ends with the cancellation and the caller's answer stays
// the one it already has.
TEST(OnDeviceMeetingTrackProviderTest, TheDeadlineAndANewMeetingStopTheDecode) {
  test::TemporaryFolder folder;
  auto file = folder.path / "noise.wav";
  test::writeNoise(file, 30);
  auto model = std::make_shared<EnteredWhisperRecognizer>(
      WhisperCppRecognizer::load(test::RandomWhisperModel::tiny()));
  WorkerPool worker(1);
  WhisperSpeechAnalyzer analyzer([model] { return model; }, &test::RandomWhisperModel::decoding,
                                 worker);
  ProviderBench bench(analyzer);
  ProviderAnswers answers(*bench.provider);
  MeetingWindowTranscriber windows({&bench.clock, &bench.clock, &answers, nullptr, 20.0});

  struct StopCase {
    const char* name;
    std::function<void()> stop;
    bool deadline;
  };
  const StopCase cases[] = {
      {"deadline", [&] { bench.clock.advanceSeconds(20); }, true},
      {"new meeting", [&] { windows.beginMeeting(); }, false},
  };
  for (const StopCase& c : cases) {
    windows.beginMeeting();
    answers.answers.clear();
    model->entered = false;
    int calls = 0;
    std::optional<Outcome<Segments>> result;
    windows.transcribeTrack(file, [&](Outcome<Segments> o) {
      ++calls;
      result = std::move(o);
    });
    bench.clock.runPending();
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!model->entered && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(model->entered) << c.name;
    c.stop();
    ASSERT_TRUE(result) << c.name;
    EXPECT_EQ(c.deadline, result->failedWith<DeadlineExceeded>()) << c.name;
    EXPECT_EQ(!c.deadline, result->failedWith<RaceCancelled>()) << c.name;

    ASSERT_TRUE(test::pumpUntil(
        bench.clock, [&] { return !answers.answers.empty(); }, 120))
        << c.name;
    EXPECT_TRUE(answers.answers[0].failedWith<SpeechAnalysisCancelled>()) << c.name;
    EXPECT_EQ(calls, 1) << c.name;
    EXPECT_EQ(windows.timedOutTracks(), c.deadline ? 1 : 0) << c.name;
  }
}

} // namespace
} // namespace orv
