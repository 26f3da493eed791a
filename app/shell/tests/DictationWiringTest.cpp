#include "app/shell/DictationWiring.h"

#include "app/dictation/capture/AudioRecorderService.h"
#include "app/dictation/take/TranscriptionManager.h"
#include "app/dictation/testing/ScriptedLiveEngine.h"
#include "app/dictation/transcription/SpeechRecognitionService.h"
#include "app/dictation/transcription/UnavailableVoiceService.h"
#include "base/ManualClock.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/speech/ScriptedSpeechSystem.h"

#include <gtest/gtest.h>

#include <set>

namespace orv {
namespace {
namespace fs = std::filesystem;

using orv::testing::filesIn;

// The three dictation services as the container wires them, over a scripted 24 kHz mono
// microphone and a scripted recogniser, all on one manual clock that stands in for the main
// thread.
class DictationWiringTest : public ::testing::Test {
protected:
  DictationWiringTest() {
    orv::testing::useDeskMic(audio);
    settings.set("micPermissionGranted", true);
    wireDictationServices(recorder, speech, manager);
  }

  void startTake() {
    std::optional<AudioRecorderService::StartOutcome> outcome;
    recorder.startRecording([&](auto o) { outcome = o; });
    clock.advanceSeconds(0);
    ASSERT_TRUE(outcome && outcome->started());
  }
  // `seconds` of microphone audio in 0.1 s buffers, the main thread running after each.
  void speak(double seconds) {
    for (int i = 0; i < int(std::lround(seconds * 10)); ++i) {
      audio.feed(std::vector<float>(2400, 0.2f));
      clock.advanceSeconds(0.1);
    }
  }
  std::optional<AudioRecorderService::RecordingResult> stopTake() {
    std::optional<AudioRecorderService::RecordingResult> result;
    recorder.stopRecording([&](auto r) { result = std::move(r); });
    clock.advanceSeconds(0.04);
    return result;
  }
  fs::path segmentFolder() const { return folder.path() / "Orvindle" / "Recordings" / "Segments"; }

  testing::TempFolder folder;
  ManualClock clock;
  ScriptedAudioSystem audio;
  SettingsStore settings{folder.path() / "settings.json"};
  AudioInputDeviceManager devices{audio, settings, clock};
  DictationSoundPlayer player;
  AudioRecorderService recorder{AudioRecorderService::Environment{
      devices, settings, clock, clock, player, folder.path() / "Orvindle"}};
  ScriptedSpeechSystem speechSystem;
  SpeechRecognitionService speech{SpeechLocale{"en_US"}, speechSystem, clock};
  UnavailableVoiceService voice;
  std::shared_ptr<test::ScriptedLiveEngine> engine = std::make_shared<test::ScriptedLiveEngine>();
  TranscriptionManager manager{voice, speech, recorder, [this] {
                                 TranscriptionManager::Environment e;
                                 e.main = &clock;
                                 e.clock = &clock;
                                 e.settings = &settings;
                                 e.makeEngine = [this](DictationSurface) { return engine; };
                                 return e;
                               }()};
};

TEST_F(DictationWiringTest, MicrophoneBuffersReachTheRecogniserExactlyWhileLiveTranscriptionRuns) {
  // One gate object, shared; closed while nothing is live.
  ASSERT_TRUE(recorder.microphoneBufferGate);
  EXPECT_EQ(speech.microphoneBufferGate(), recorder.microphoneBufferGate);
  EXPECT_FALSE(recorder.microphoneBufferGate->open());

  startTake();
  speak(0.5); // before any session: dropped at the gate

  std::optional<bool> started;
  speech.startLiveTranscription([&](bool ok) { started = ok; });
  clock.runPending();
  ASSERT_EQ(started, true);
  EXPECT_TRUE(recorder.microphoneBufferGate->open());
  auto tasks = speechSystem.recognizer->tasks();
  ASSERT_EQ(tasks.size(), 1u);
  size_t heard = 0;
  std::set<double> rates;
  bool ended = false;
  tasks[0].request->attach([&](SpeechAudioBufferRequest::Chunk chunk, bool end) {
    heard += chunk.samples.size();
    if (!chunk.samples.empty())
      rates.insert(chunk.sampleRate);
    ended = ended || end;
  });
  EXPECT_EQ(heard, 0u);

  speak(1.0);
  EXPECT_EQ(heard, 24000u);
  EXPECT_EQ(rates, (std::set<double>{24000}));

  // A buffer already on its way to the main thread when the session ends is dropped there.
  audio.feed(std::vector<float>(2400, 0.2f));
  speech.stopLiveTranscription(true);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(recorder.microphoneBufferGate->open());
  clock.runPending();
  speak(0.5);
  EXPECT_EQ(heard, 24000u);
  ASSERT_TRUE(stopTake());
  recorder.deleteRecordingFile();
}

TEST_F(DictationWiringTest, FinishedSegmentsAreDeletedAndTheTakeFileStays) {
  startTake();
  speak(14);
  EXPECT_EQ(filesIn(segmentFolder()).size(), 2u); // the two overlapping open segments
  speak(2);                                       // segment 0 is handed on at 15 s
  EXPECT_EQ(filesIn(segmentFolder()).size(), 1u);
  auto result = stopTake(); // the open one is handed on as final
  ASSERT_TRUE(result);
  EXPECT_TRUE(filesIn(segmentFolder()).empty());
  EXPECT_TRUE(fs::exists(result->fileURL));
  recorder.deleteRecordingFile();
}

TEST_F(DictationWiringTest, ACancelledCaptureReleasesTheLiveEngineAndEmptiesTheLiveText) {
  int changes = 0;
  manager.onChange = [&] { ++changes; };
  manager.setLiveTranscript("hello wor");
  std::vector<size_t> pcm;
  recorder.onPCM = [&](const std::vector<uint8_t>& d) { pcm.push_back(d.size()); };

  startTake();
  speak(0.2);
  EXPECT_EQ(pcm.size(), 2u);
  // Releasing mid-take unhooks the running writer's tap too.
  manager.releaseLiveEngine();
  EXPECT_FALSE(recorder.onPCM);
  speak(0.2);
  EXPECT_EQ(pcm.size(), 2u);

  recorder.onPCM = [&](const std::vector<uint8_t>& d) { pcm.push_back(d.size()); };
  changes = 0;
  recorder.cancelRecording();
  EXPECT_FALSE(recorder.onPCM);
  EXPECT_EQ(manager.liveTranscript(), "");
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(recorder.isRecording());
}

// The live engine of a take gets the take's PCM through the recorder and its writer; a
// cancelled capture cancels it, drops it and clears both taps.
TEST_F(DictationWiringTest, ACancelledCaptureCancelsTheAttachedLiveEngine) {
  manager.prepareLiveTranscription(DictationSurface::pill);
  ASSERT_TRUE(manager.hasLiveEngine());
  startTake();
  speak(0.2);
  EXPECT_EQ(engine->chunks(), 2);
  EXPECT_GT(engine->capturedAudio().seconds(), 0.15);
  recorder.cancelRecording();
  EXPECT_EQ(engine->cancels, 1);
  EXPECT_FALSE(manager.hasLiveEngine());
  EXPECT_EQ(manager.liveEngine(), LiveTranscriberSelection::Engine::none);
  EXPECT_FALSE(recorder.onPCM);
  EXPECT_EQ(manager.liveTranscript(), "");
}

} // namespace
} // namespace orv
