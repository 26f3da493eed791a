/*
 * Assembles a TranscriptionManager whose audio, speech, text service and engines are scripted, so
 * a test plays a whole take by hand. One manual clock is both time source and executor, so queued
 * work waits until the test pumps or advances it. A test may prepare a live engine, then starts
 * the take, answers whichever part is asked, waits for the result and reads the log back. The
 * parts point at one another without owning, so their order of declaration matters.
 */
#pragma once

#include "app/dictation/capture/AudioInputDeviceManager.h"
#include "app/dictation/capture/AudioRecorderService.h"
#include "app/dictation/capture/DictationSoundPlayer.h"
#include "app/dictation/take/TranscriptionManager.h"
#include "app/dictation/testing/ScriptedLiveEngine.h"
#include "app/dictation/transcription/tests/WhisperStoreTestSupport.h"
#include "base/SettingsStore.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/speech/ScriptedSpeechAnalyzer.h"
#include "platform/speech/ScriptedSpeechSystem.h"

#include <fstream>
#include <sstream>

namespace orv::test {

// A transcriber on `store`, the system recogniser of `speech` and `analyzer`, in US English,
// with the manager's environment over it: everything on `clock`, lines to `log`.
struct TakeParts {
  std::unique_ptr<OnDeviceTranscriber> transcriber;
  // Points at the transcriber above without owning it, so this object has to outlive a manager
  // that works with the environment.
  TranscriptionManager::Environment environment;

  TakeParts(ManualClock& clock, SettingsStore& settings, WhisperModelStore* store,
            SpeechRecognitionSystem& speech, SpeechAnalyzer& analyzer, Executor& timeouts,
            TraceLog& log, TranscriptionManager::EngineFactory makeEngine) {
    OnDeviceTranscriber::Environment t{
        &clock,  &clock,    &settings, store,
        &speech, &analyzer, &timeouts, [] { return SpeechLocale{"en_US"}; }};
    transcriber = std::make_unique<OnDeviceTranscriber>(t);
    environment.main = &clock;
    environment.clock = &clock;
    environment.settings = &settings;
    environment.log = &log;
    environment.transcriber = transcriber.get();
    environment.makeEngine = std::move(makeEngine);
  }
};

// A text service that records its calls and answers them as the test says.
struct ScriptedVoice final : VoiceTidying {
  std::vector<std::string> tidied;
  std::vector<EnhanceRequest> enhanced;
  std::optional<EnhancementResponse> reply; // none: fail
  void tidy(const std::string& text, const std::optional<NoteSourceContext>&,
            Completion done) override {
    tidied.push_back(text);
    answer(done);
  }
  void postEnhance(const EnhanceRequest& request, Completion done) override {
    enhanced.push_back(request);
    answer(done);
  }
  // Both kinds of call are answered here before they return, and a reply stays set for later
  // calls. Without one the error is a std::runtime_error, which a failed tidy step shows in the
  // log as error=runtime_error.
  void answer(const Completion& done) {
    if (reply)
      done(Outcome<EnhancementResponse>::success(*reply));
    else
      done(Outcome<EnhancementResponse>::failure(std::runtime_error("offline")));
  }
};

// The manager over scripted parts on one manual clock: the store has no model, the analyser is
// off, the system recogniser answers file tasks; the trace log writes to a file of the test.
struct ManagerBench {
  // Declared first, thus built first and destroyed last: the two references below lead into it,
  // and the log file and the take lie in its folder.
  StoreBench bench;
  ManualClock& clock = bench.clock;
  SettingsStore& settings = bench.settings;
  ScriptedAudioSystem audio;
  AudioInputDeviceManager devices{audio, settings, clock};
  DictationSoundPlayer player;
  AudioRecorderService recorder{AudioRecorderService::Environment{
      devices, settings, clock, clock, player, bench.folder.path / "Orvindle"}};
  ScriptedSpeechSystem speechSystem;
  SpeechRecognitionService speech{SpeechLocale{"en_US"}, speechSystem, clock};
  ScriptedSpeechAnalyzer analyzer;
  std::filesystem::path logFile = bench.folder.path / "cmdfn-trace.log";
  // The no-op deleter only lends the clock to the log. The clock belongs to the bench above, and a
  // deleting shared_ptr would free it as well.
  TraceLog log{[this] { return std::optional<std::filesystem::path>(logFile); },
               std::shared_ptr<Executor>(&clock, [](Executor*) {}), clock};
  std::unique_ptr<TakeParts> parts;
  ScriptedVoice voice;
  // Keeps a share of each engine made, so a test can still read its counters after the manager has
  // let it go.
  std::vector<std::shared_ptr<ScriptedLiveEngine>> engines;
  bool makesEngines = true;
  std::unique_ptr<TranscriptionManager> manager;
  std::filesystem::path take = bench.folder.path / "take.m4a";
  std::optional<Outcome<TranscriptionResult>> result;
  std::function<void()> cancelTake;

  ManagerBench() {
    analyzer.available = false;
    std::ofstream(take) << "audio";
    clock.setWallNow(WallTime{} + std::chrono::seconds(1'765'000'000));
    parts = std::make_unique<TakeParts>(clock, settings, bench.store.get(), speechSystem, analyzer,
                                        clock, log,
                                        [this](DictationSurface) -> std::shared_ptr<LiveEngine> {
                                          if (!makesEngines)
                                            return nullptr;
                                          engines.push_back(std::make_shared<ScriptedLiveEngine>());
                                          return engines.back();
                                        });
    manager = std::make_unique<TranscriptionManager>(voice, speech, recorder, parts->environment);
  }
  // The engine made last. One must have been made already, since back() of an empty vector is
  // undefined.
  ScriptedLiveEngine& engine() { return *engines.back(); }

  void transcribe(DictationSurface surface, bool skipTidy = false,
                  std::optional<PocketType> pocket = std::nullopt) {
    // Clears an earlier take's result; otherwise finished() would hold at once for the second take
    // of a test.
    result.reset();
    AudioRecorderService::RecordingResult recording;
    recording.data.assign(4800, 0);
    recording.fileURL = take;
    cancelTake = manager->transcribe(recording, pocket, surface, skipTidy, std::nullopt,
                                     [this](Outcome<TranscriptionResult> r) { result = r; });
  }
  // The system recogniser's answer to the file task, once it has been asked.
  bool fileAnswers(const std::string& text) {
    // The condition counts any task, also one from the capture or from an earlier take; the answer
    // below goes to the newest.
    if (!pumpUntil(clock, [&] { return !speechSystem.recognizer->tasks().empty(); }))
      return false;
    // A copy of the list, so a task started from inside the handler cannot move the entry being
    // called.
    auto tasks = speechSystem.recognizer->tasks();
    tasks.back().handler(SpeechRecognitionResult{text, {}, true}, std::nullopt);
    return true;
  }
  bool finished() {
    return pumpUntil(clock, [&] { return result.has_value(); });
  }
  std::vector<std::string> lines() {
    // The log was given this clock as its executor, so pending work runs before the file is read.
    // A log file that was never created gives an empty list, which tests use to show that nothing
    // was written.
    clock.runPending();
    std::ifstream in(logFile);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
      out.push_back(line);
    return out;
  }
};

} // namespace orv::test
