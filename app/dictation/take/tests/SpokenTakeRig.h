#pragma once

// What a spoken take needs below the take controller: a private PulseAudio server whose "speech"
// microphone plays what is fed into its pipe, the real recorder on it, pocketsphinx on the
// phrase grammar and the take trace log, on one manual clock with a real worker for the store.
// The transcription manager is the caller's (its analyser differs). Tests only.

#include "app/dictation/capture/AudioRecorderService.h"
#include "app/dictation/take/tests/TakeTestSupport.h"
#include "app/dictation/testing/SpeechTestAudio.h"
#include "app/dictation/transcription/UnavailableVoiceService.h"
#include "base/WorkerPool.h"
#include "platform/audio/PulseAudioSystem.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/speech/PocketSphinxSpeechSystem.h"

namespace orv::test {

struct SpokenTakeRig {
  // `prefix` names the rig's folders; with `privateClientRuntime` the PulseAudio client keeps
  // its runtime files in the rig's folder.
  explicit SpokenTakeRig(const std::string& prefix, bool privateClientRuntime)
      : folder(prefix), fifoFolder(prefix + "-fifo") {
    if (privateClientRuntime) {
      setenv("XDG_RUNTIME_DIR", (folder.path() / "client").c_str(), 1);
      std::filesystem::create_directories(folder.path() / "client");
      unsetenv("PULSE_SERVER");
    }
    settings.set("micPermissionGranted", true);
    audio = std::make_unique<PulseAudioSystem>(pulse.address());
    devices = std::make_unique<AudioInputDeviceManager>(*audio, settings, clock);
    recorder = std::make_unique<AudioRecorderService>(AudioRecorderService::Environment{
        *devices, settings, clock, clock, player, folder.path() / "Orvindle"});
    speechService =
        std::make_unique<SpeechRecognitionService>(SpeechLocale{"en_US"}, speech, clock);
    clock.setWallNow(std::chrono::system_clock::now());
  }
  ~SpokenTakeRig() {
    speechService.reset();
    recorder.reset();
    devices.reset();
    audio.reset();
  }

  StoreBench bench{/*realWorker=*/true};
  ManualClock& clock = bench.clock;
  SettingsStore& settings = bench.settings;
  testing::TempFolder folder;
  testing::TempFolder fifoFolder;
  std::filesystem::path fifo = fifoFolder.path() / "speech.fifo";
  testing::PrivatePulseServer pulse{
      {"module-null-source source_name=quiet_mic rate=48000 channels=2",
       "module-pipe-source source_name=speech rate=22050 channels=1 format=s16le file=" +
           fifo.string()}};
  DictationSoundPlayer player;
  WorkerPool pool{2};
  PocketSphinxSpeechSystem speech{
      PocketSphinxParameters{"/usr/share/pocketsphinx/model", kPhraseGrammar}};
  std::filesystem::path logFile = folder.path() / "cmdfn-trace.log";
  TraceLog log{[this] { return std::optional<std::filesystem::path>(logFile); },
               std::shared_ptr<Executor>(&clock, [](Executor*) {}), clock};
  UnavailableVoiceService voice;
  std::unique_ptr<PulseAudioSystem> audio;
  std::unique_ptr<AudioInputDeviceManager> devices;
  std::unique_ptr<AudioRecorderService> recorder;
  std::unique_ptr<SpeechRecognitionService> speechService;
};

} // namespace orv::test
