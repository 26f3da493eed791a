// Takes one after another through the real recorder (on scripted audio, so every take hears
// exactly the same samples) and the basic recogniser's general model: the first take of each
// pair finishes its recognition while the next one records and starts its own, and must still
// give the text the same audio gives to a decoder that heard nothing before.
#include "app/dictation/capture/AudioRecorderService.h"
#include "app/dictation/take/TranscriptionManager.h"
#include "app/dictation/take/tests/TakeTestSupport.h"
#include "app/dictation/transcription/UnavailableVoiceService.h"
#include "app/dictation/transcription/tests/WhisperStoreTestSupport.h"
#include "base/ManualClock.h"
#include "base/WorkerPool.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/speech/PocketSphinxSpeechSystem.h"
#include "platform/speech/SpeechAnalyzer.h"
#include "platform/speech/tests/ModelFolderOfItsOwn.h"

#include <gtest/gtest.h>

namespace orv {
namespace {
namespace fs = std::filesystem;

// The spoken sentence at the scripted microphone's 24 kHz, as floats, with a little silence
// around it.
std::vector<float> micSamples(const testing::Speech& speech) {
  std::vector<float> out(2400, 0.0f);
  const double step = double(speech.rate) / 24000.0;
  for (double at = 0; at + 1 < double(speech.samples.size()); at += step) {
    const size_t i = size_t(at);
    const double f = at - double(i);
    out.push_back(float((speech.samples[i] * (1 - f) + speech.samples[i + 1] * f) / 32768.0));
  }
  out.resize(out.size() + 4800, 0.0f);
  return out;
}

class TakePairRecognitionTest : public ::testing::Test {
protected:
  TakePairRecognitionTest() {
    speech = std::make_unique<PocketSphinxSpeechSystem>(
        PocketSphinxParameters{testing::modelFolderOfItsOwn(folder.path() / "models"), ""});
    testing::useDeskMic(audio);
    settings.set("micPermissionGranted", true);
    devices = std::make_unique<AudioInputDeviceManager>(audio, settings, clock);
    recorder = std::make_unique<AudioRecorderService>(AudioRecorderService::Environment{
        *devices, settings, clock, clock, player, folder.path() / "data"});
    speechService =
        std::make_unique<SpeechRecognitionService>(SpeechLocale{"en_US"}, *speech, clock);
    // The live preview hears the microphone, as the application wires it.
    recorder->onMicrophoneBuffer = [this](const PcmBuffer& buffer) {
      if (speechService->isLiveTranscribing() && buffer.hasFloatChannelData())
        speechService->appendMicrophoneBuffer(buffer.channels[0].data(), buffer.frameLength,
                                              buffer.format.sampleRate);
    };
    speechService->setMicrophoneBufferGate(recorder->microphoneBufferGate);
    parts = std::make_unique<test::TakeParts>(clock, settings, bench.store.get(), *speech,
                                              UnavailableSpeechAnalyzer::shared(), pool, log,
                                              [](DictationSurface) { return nullptr; });
    manager = std::make_unique<TranscriptionManager>(voice, *speechService, *recorder,
                                                     parts->environment);
    said = micSamples(testing::speak("please send the report to the whole team", folder.path()));
  }
  ~TakePairRecognitionTest() override {
    manager.reset();
    speechService.reset();
    recorder.reset();
  }

  // One take from its start to its stop, as the take controller runs it; its audio.
  AudioRecorderService::RecordingResult take() {
    manager->ensureLiveEngine();
    manager->prepareLiveTranscription(DictationSurface::pill);
    bool started = false;
    recorder->startRecording([&](auto outcome) { started = outcome.started(); });
    clock.advanceSeconds(0);
    EXPECT_TRUE(started);
    manager->startLivePreview(Cancellable{});
    for (size_t at = 0; at < said.size(); at += 2400) {
      audio.feed(std::vector<float>(said.begin() + long(at),
                                    said.begin() + long(std::min(said.size(), at + 2400))));
      clock.advanceSeconds(0.1);
    }
    speechService->stopLiveTranscription(false); // the key's release stops the preview first
    std::optional<AudioRecorderService::RecordingResult> result;
    recorder->stopRecording([&](auto r) { result = std::move(r); });
    clock.advanceSeconds(0.05);
    EXPECT_TRUE(result);
    return result.value_or(AudioRecorderService::RecordingResult{});
  }
  void transcribe(const AudioRecorderService::RecordingResult& recording,
                  std::optional<std::string>& text) {
    manager->transcribe(recording, std::nullopt, DictationSurface::pill, true, std::nullopt,
                        [&text](Outcome<TranscriptionResult> r) {
                          text = r.ok() ? r.value().transcript : std::string("(failed)");
                        });
  }

  testing::TempFolder folder;
  test::StoreBench bench{/*realWorker=*/true};
  ManualClock& clock = bench.clock;
  SettingsStore& settings = bench.settings;
  WorkerPool pool{2};
  ScriptedAudioSystem audio;
  DictationSoundPlayer player;
  std::unique_ptr<PocketSphinxSpeechSystem> speech;
  std::unique_ptr<AudioInputDeviceManager> devices;
  std::unique_ptr<AudioRecorderService> recorder;
  std::unique_ptr<SpeechRecognitionService> speechService;
  TraceLog log{[this] { return std::optional(folder.path() / "trace.log"); },
               std::shared_ptr<Executor>(&clock, [](Executor*) {}), clock};
  UnavailableVoiceService voice;
  std::unique_ptr<test::TakeParts> parts;
  std::unique_ptr<TranscriptionManager> manager;
  std::vector<float> said;
};

TEST_F(TakePairRecognitionTest, TheFirstTakeOfAPairHearsWhatItWouldAlone) {
  std::optional<std::string> alone;
  transcribe(take(), alone);
  ASSERT_TRUE(testing::pumpWithRealTime(
      clock, [&] { return alone.has_value(); }, 120));
  ASSERT_FALSE(alone->empty());
  for (int pair = 0; pair < 2; ++pair) {
    SCOPED_TRACE("pair " + std::to_string(pair));
    std::optional<std::string> first, second;
    transcribe(take(), first); // finishes behind the next take
    transcribe(take(), second);
    ASSERT_TRUE(testing::pumpWithRealTime(
        clock, [&] { return first.has_value() && second.has_value(); }, 120));
    EXPECT_EQ(*first, *alone);
    EXPECT_EQ(*second, *alone);
  }
}

} // namespace
} // namespace orv
