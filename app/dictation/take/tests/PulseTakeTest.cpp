// Whole takes from a private PulseAudio server through the real recorder, transcribed by the
// manager: without a Whisper model the system recogniser gives the exact text; with the tiny
// random model the pill take runs the live engine and the trace carries its description.

#include "app/dictation/capture/AudioRecorderService.h"
#include "app/dictation/take/TranscriptionManager.h"
#include "app/dictation/take/tests/SpokenTakeRig.h"
#include "app/dictation/take/tests/TakeTestSupport.h"
#include "app/dictation/testing/SpeechTestAudio.h"
#include "app/dictation/transcription/DictationTimeline.h"
#include "app/dictation/transcription/SharedSpeechAnalyzer.h"
#include "app/dictation/transcription/UnavailableVoiceService.h"
#include "app/dictation/transcription/tests/WhisperStoreTestSupport.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "base/WorkerPool.h"
#include "platform/audio/PulseAudioSystem.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/speech/PocketSphinxSpeechSystem.h"
#include "platform/whisper/WhisperCppRecognizer.h"
#include "platform/whisper/testing/RandomWhisperModel.h"

#include <gtest/gtest.h>

#include <fstream>

namespace orv {
namespace {
namespace fs = std::filesystem;

class PulseTakeTest : public ::testing::Test {
protected:
  void TearDown() override {
    manager.reset();
    parts.reset();
  }

  // The manager over the store of `bench`, with `analyzer`, the grammar-bound recogniser and
  // the trace log in the test's folder.
  void makeManager(SpeechAnalyzer& analyzer) {
    WhisperModelStore* store = bench.store.get();
    parts = std::make_unique<test::TakeParts>(clock, settings, store, speech, analyzer, pool, log,
                                              [this, store, &analyzer](DictationSurface) {
                                                return TranscriptionManager::onDeviceEngine(
                                                    *store, analyzer, clock, clock, pool);
                                              });
    manager = std::make_unique<TranscriptionManager>(voice, *speechService, *recorder,
                                                     parts->environment);
  }

  template <typename Pred> bool pumpUntil(Pred done, double limit) {
    return testing::pumpWithRealTime(clock, done, limit);
  }
  void pumpFor(double s) { testing::pumpWithRealTimeFor(clock, s); }

  // Records the spoken sentence once from the pipe source, or `spoken`.
  AudioRecorderService::RecordingResult recordSpeech(std::optional<testing::Speech> speech = {}) {
    auto spoken = speech ? *speech : testing::speak(test::kSpokenSentence, folder.path());
    devices->refresh();
    devices->select("speech");
    std::optional<AudioRecorderService::StartOutcome> started;
    recorder->startRecording([&](auto o) { started = o; });
    EXPECT_TRUE(pumpUntil([&] { return started.has_value(); }, 10));
    EXPECT_TRUE(started && started->started()) << server.log();
    manager->startLivePreview(Cancellable{});
    {
      testing::PacedFeeder feeder(fifo, spoken);
      pumpFor(double(spoken.samples.size()) / spoken.rate + 0.2);
    }
    pumpFor(0.2);
    std::optional<AudioRecorderService::RecordingResult> result;
    bool stopped = false;
    recorder->stopRecording([&](auto r) {
      result = std::move(r);
      stopped = true;
    });
    EXPECT_TRUE(pumpUntil([&] { return stopped; }, 10));
    return result.value_or(AudioRecorderService::RecordingResult{});
  }
  std::optional<Outcome<TranscriptionResult>>
  transcribe(const AudioRecorderService::RecordingResult& recording) {
    std::optional<Outcome<TranscriptionResult>> result;
    manager->transcribe(recording, std::nullopt, DictationSurface::pill, true, std::nullopt,
                        [&](Outcome<TranscriptionResult> r) { result = r; });
    EXPECT_TRUE(pumpUntil([&] { return result.has_value(); }, 120));
    return result;
  }
  std::vector<std::string> lines() {
    std::ifstream in(logFile);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
      out.push_back(line);
    return out;
  }

  // The store (a real worker) on the manual clock that stands in for the main thread.
  test::SpokenTakeRig rig{"orv-take", /*privateClientRuntime=*/true};
  test::StoreBench& bench = rig.bench;
  ManualClock& clock = rig.clock;
  SettingsStore& settings = rig.settings;
  testing::TempFolder& folder = rig.folder;
  fs::path& fifo = rig.fifo;
  testing::PrivatePulseServer& server = rig.pulse;
  WorkerPool& pool = rig.pool;
  PocketSphinxSpeechSystem& speech = rig.speech;
  fs::path& logFile = rig.logFile;
  TraceLog& log = rig.log;
  UnavailableVoiceService& voice = rig.voice;
  std::unique_ptr<AudioInputDeviceManager>& devices = rig.devices;
  std::unique_ptr<AudioRecorderService>& recorder = rig.recorder;
  std::unique_ptr<SpeechRecognitionService>& speechService = rig.speechService;
  std::unique_ptr<test::TakeParts> parts;
  std::unique_ptr<TranscriptionManager> manager;
};

TEST_F(PulseTakeTest, WithoutAWhisperModelTheSystemRecogniserGivesTheExactText) {
  // No model on disk: no engine, no analyser.
  makeManager(UnavailableSpeechAnalyzer::shared());
  manager->ensureLiveEngine();
  manager->prepareLiveTranscription(DictationSurface::pill);
  EXPECT_FALSE(manager->hasLiveEngine());
  auto recording = recordSpeech();
  auto result = transcribe(recording);
  ASSERT_TRUE(result && result->ok());
  EXPECT_EQ(result->value().transcript, test::kSpokenSentence);
  clock.runPending();
  auto written = lines();
  ASSERT_EQ(written.size(), 1u);
  const std::string& a = written[0];
  EXPECT_NE(a.find(" transcribe path=ondevice-file surface=pill took="), std::string::npos) << a;
  EXPECT_NE(a.find(" engine=legacySpeechRecognizer enhanced=false"), std::string::npos) << a;
  EXPECT_EQ(a.find("fallback="), std::string::npos) << a;
  recorder->deleteRecordingFile();
}

// The take's audio is recognised while it is captured: at key-up the take file is not read,
// and the text is the one the file pass gives for the same take (10 s: the sentence said over
// and over, cut to length, as the delivery benchmark says it).
TEST_F(PulseTakeTest, TheAudioRecognisedAsItIsCapturedGivesTheFilePassText) {
  makeManager(UnavailableSpeechAnalyzer::shared());
  manager->ensureLiveEngine();
  manager->prepareLiveTranscription(DictationSurface::pill);
  std::string said;
  for (int i = 0; i < 6; ++i)
    said += std::string(test::kSpokenSentence) + ". ";
  testing::Speech speech = testing::speak(said, folder.path());
  speech.samples.resize(size_t(speech.rate) * 10, 0);
  auto recording = recordSpeech(speech);
  std::optional<Outcome<std::string>> filePass;
  parts->transcriber->transcribe(recording.fileURL, {},
                                 [&](Outcome<std::string> r) { filePass = r; });
  ASSERT_TRUE(pumpUntil([&] { return filePass.has_value(); }, 120));
  ASSERT_TRUE(filePass->ok());
  std::ofstream(recording.fileURL, std::ios::trunc) << "no longer audio";
  auto result = transcribe(recording);
  ASSERT_TRUE(result && result->ok());
  EXPECT_EQ(result->value().transcript, filePass->value());
  EXPECT_NE(result->value().transcript.find(test::kSpokenSentence), std::string::npos);
  clock.runPending();
  auto written = lines();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_NE(written[0].find(" engine=legacySpeechRecognizer enhanced=false"), std::string::npos)
      << written[0];
  recorder->deleteRecordingFile();
}

// A take whose audio never reached the recogniser (nothing captured live) is read from its file.
TEST_F(PulseTakeTest, ATakeWithoutLiveAudioIsReadFromItsFile) {
  makeManager(UnavailableSpeechAnalyzer::shared());
  manager->ensureLiveEngine();
  manager->prepareLiveTranscription(DictationSurface::pill);
  recorder->onPCM = nullptr;
  auto recording = recordSpeech();
  auto result = transcribe(recording);
  ASSERT_TRUE(result && result->ok());
  EXPECT_EQ(result->value().transcript, test::kSpokenSentence);
  recorder->deleteRecordingFile();
}

TEST_F(PulseTakeTest, WithTheTinyModelThePillTakeRunsTheLiveEngine) {
  fs::create_directories(bench.modelDisk.modelFolder);
  fs::create_symlink(test::RandomWhisperModel::tiny(), bench.modelDisk.modelFile());
  bench.modelDisk.markComplete();
  bench.loader = [](const fs::path& file) {
    return std::shared_ptr<WhisperRecognizer>(WhisperCppRecognizer::load(file));
  };
  bench.store->prepare();
  ASSERT_TRUE(pumpUntil([&] { return bench.store->isReady(); }, 60));
  WhisperModelStore* store = bench.store.get();
  WhisperSpeechAnalyzer analyzer([store] { return store->kit(); }, &whisperAnalyserDecoding, pool);
  makeManager(analyzer);

  auto timeline = DictationTimeline::create({clock, clock, log});
  DictationTimeline::setCurrent(timeline);
  manager->ensureLiveEngine();
  manager->prepareLiveTranscription(DictationSurface::pill);
  ASSERT_TRUE(manager->hasLiveEngine());
  std::vector<std::string> shown;
  manager->onChange = [&] {
    if (!manager->liveTranscript().empty())
      shown.push_back(manager->liveTranscript());
  };
  auto recording = recordSpeech();
  EXPECT_TRUE(manager->livePreviewDeferredForOnDevice() || manager->liveFallback());
  auto result = transcribe(recording);
  ASSERT_TRUE(result && result->ok());
  EXPECT_FALSE(manager->hasLiveEngine()); // no engine is left after a take
  // Random weights decode no words with the store's options, so the live text may stay
  // empty here; partial text reaching the live text is covered with scripted engines.
  EXPECT_TRUE(manager->realtimeIsLeading() == false);
  // The summary (raced, silent or floor) or the failed line carries the engine's trace.
  pumpFor(1.2);
  DictationTimeline::setCurrent(nullptr);
  bool traced = false;
  for (const auto& line : lines())
    if (line.find("engine=analyzer+whisper") != std::string::npos &&
        line.find("model=tiny") != std::string::npos)
      traced = true;
  EXPECT_TRUE(traced) << (lines().empty() ? "no lines" : lines().back());
  recorder->deleteRecordingFile();
}

} // namespace
} // namespace orv
