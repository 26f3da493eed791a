/*
 * Drives OnDeviceTranscriber through its chain of engines, the Whisper store first, then the
 * speech analyser, then the system recogniser, and checks which one answers, what text or error
 * comes out and what is logged. ChainBench joins a real transcriber to scripted engines and one
 * manual clock that is also its main executor and timeout queue, so work posted there waits until
 * a test pumps it. A test usually shapes the store or the analyser, starts a take, waits until an
 * engine has been asked, answers in its place and then waits for the outcome. Further tests cover
 * the path that returns timed segments and the choice of locale. The last one replaces the
 * scripted analyser with a real whisper.cpp decode.
 */
#include "app/dictation/take/OnDeviceTranscriber.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "app/dictation/testing/SpeechTestAudio.h"
#include "app/dictation/transcription/SharedSpeechAnalyzer.h"
#include "app/dictation/transcription/tests/WhisperStoreTestSupport.h"
#include "base/Log.h"
#include "base/WorkerPool.h"
#include "platform/speech/PocketSphinxSpeechSystem.h"
#include "platform/speech/ScriptedSpeechAnalyzer.h"
#include "platform/speech/ScriptedSpeechSystem.h"
#include "platform/whisper/WhisperCppRecognizer.h"
#include "platform/whisper/testing/RandomWhisperModel.h"

#include <fstream>
#include <gtest/gtest.h>

namespace orv {
namespace {

using test::pumpUntil;
using test::StoreBench;
using Kind = TranscriptionError::Kind;

// Collects log lines for as long as it lives. The sink is set through a static function, so only
// one capture can be in use at a time, and the destructor empties it because the lambda holds
// `this`.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    Log::setSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~LogCapture() { Log::setSink({}); }
  // Searching backwards from position 0 can only match at the start of a line, so this is a prefix
  // test and the rest of the line is ignored.
  bool has(const std::string& prefix) const {
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0)
        return true;
    return false;
  }
};

// A transcriber on a store with a scripted recogniser (run on a real worker), a scripted
// analyser and a scripted system recogniser; a take file of a few bytes.
struct ChainBench {
  StoreBench bench{/*realWorker=*/true};
  ScriptedSpeechSystem speech;
  ScriptedSpeechAnalyzer analyzer;
  // Built from bench.folder, so it has to stay declared below `bench`.
  std::filesystem::path take = bench.folder.path / "take.wav";
  // Holds raw pointers to the store, the settings, the clock and both scripted engines; being
  // declared after them, it is destroyed before them.
  std::unique_ptr<OnDeviceTranscriber> transcriber;
  LogCapture log;
  std::optional<Outcome<std::string>> answer;

  ChainBench() {
    // A second of tone: Whisper's loader reads it and the silence trim keeps it.
    test::SpokenAudio::run("ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:duration=1 "
                           "-ar 16000 -ac 1 '" +
                           take.string() + "'");
    OnDeviceTranscriber::Environment e;
    e.main = &bench.clock;
    e.clock = &bench.clock;
    e.settings = &bench.settings;
    e.whisper = bench.store.get();
    e.speech = &speech;
    e.analyzer = &analyzer;
    e.timeoutQueue = &bench.clock;
    // A fixed locale keeps the results independent of the machine the tests run on.
    e.currentLocale = [] { return SpeechLocale{"en_US"}; };
    transcriber = std::make_unique<OnDeviceTranscriber>(e);
    // The analyser starts out installed for en_US while no model has been written to the store, so
    // a take on an untouched bench passes over Whisper and goes to the analyser.
    analyzer.supported["en_US"] = {"en_US"};
    analyzer.statuses["en_US"] = SpeechAssetStatus::installed;
  }
  void start() {
    // The outcome lands in `answer`, which keeps its value between takes. A test that starts a
    // second take must reset it first, or answered() returns at once with the old outcome.
    transcriber->transcribe(take, {"Orvindle"}, [this](Outcome<std::string> o) { answer = o; });
  }
  // Runs main-executor work until the analyser or the system recogniser has been asked.
  bool waitFor(std::function<bool()> condition) { return pumpUntil(bench.clock, condition); }
  bool analyserAsked() {
    return waitFor([&] { return !analyzer.started().empty(); });
  }
  bool legacyAsked() {
    return waitFor([&] { return !speech.recognizer->tasks().empty(); });
  }
  // Replies to the first task ever given to the recogniser, so legacyAsked() must have held before
  // this is called.
  void legacyAnswers(const std::string& text) {
    speech.recognizer->tasks().at(0).handler(SpeechRecognitionResult{text, {}, true}, std::nullopt);
  }
  bool answered() {
    return waitFor([&] { return answer.has_value(); });
  }
  std::string engine() const {
    auto e = transcriber->lastEngineUsed();
    return e ? std::string(rawValue(*e)) : "none";
  }
};

// Carries no timed words, which is enough for tests that compare only the text or the kind of
// outcome.
SpeechRecognitionResult text(std::string t) {
  return {std::move(t), {}, true};
}

// The engine order, one row per state of the store and the analyser.
TEST(OnDeviceTranscriberChain, NoModelGoesToTheSystemRecognizerWithoutAWord) {
  ChainBench c;
  c.analyzer.available = false; // no model loaded: no analyser either
  c.start();
  ASSERT_TRUE(c.legacyAsked());
  // The keywords passed to transcribe() must reach the recogniser as its contextual strings.
  EXPECT_EQ(c.speech.recognizer->tasks()[0].options.contextualStrings,
            std::vector<std::string>{"Orvindle"});
  c.legacyAnswers(" hello world ");
  ASSERT_TRUE(c.answered());
  EXPECT_EQ(c.answer->value(), "hello world");
  EXPECT_EQ(c.engine(), "legacySpeechRecognizer");
  // Without a model on disk, passing over Whisper is normal and leaves no line; the fallback line
  // belongs to a model that is complete but cannot be used.
  EXPECT_FALSE(c.log.has("[OnDevice] Whisper"));
  EXPECT_TRUE(c.analyzer.started().empty());
}

TEST(OnDeviceTranscriberChain, AReadyStoreAnswersAndTheSettingDoesNotReachIt) {
  ChainBench c;
  c.bench.settings.set("transcriptionLanguage", std::string("de"));
  c.bench.kit->replyAlways({"  Whisper text "});
  c.bench.makeReady();
  c.start();
  ASSERT_TRUE(c.answered());
  ASSERT_TRUE(c.answer->ok());
  EXPECT_EQ(c.answer->value(), "Whisper text");
  EXPECT_EQ(c.engine(), "whisper");
  // The setting says "de", yet the recogniser was called with "en".
  EXPECT_EQ(c.bench.kit->calls().back().options.language, "en");
  EXPECT_TRUE(c.analyzer.started().empty());
}

TEST(OnDeviceTranscriberChain, ACompleteModelThatNeverGetsReadyFallsBackWithTheLine) {
  ChainBench c;
  // The model files are complete on disk but loading them fails, which is the case that has to be
  // logged before the analyser takes over.
  c.bench.loadFails = true;
  c.bench.writeCompleteModel();
  c.start();
  ASSERT_TRUE(c.analyserAsked());
  EXPECT_TRUE(c.log.has("[OnDevice] Whisper transcription unavailable, falling back to the basic "
                        "recogniser (PocketSphinx, US English): The on-device speech model is "
                        "not loaded."))
      << (c.log.lines.empty() ? "" : c.log.lines[0]);
  // The pieces are joined as they come and only the whole is trimmed: " from the" and " analyser "
  // become "from the analyser". Trimming each piece first would run two words together.
  c.analyzer.answer(0, {text(" from the"), text(" analyser ")});
  ASSERT_TRUE(c.answered());
  EXPECT_EQ(c.answer->value(), "from the analyser");
  EXPECT_EQ(c.engine(), "speechAnalyzer");
  EXPECT_EQ(c.analyzer.started()[0].options.locale.identifier, "en_US");
  // Plain text does not need word times; the segment path below asks for them.
  EXPECT_FALSE(c.analyzer.started()[0].options.wordTimes);
}

TEST(OnDeviceTranscriberChain, ABusyStoreGivesTheTakeToTheAnalyser) {
  ChainBench c;
  c.bench.makeReady();
  // The recogniser stalls on its next call, so the transcription started below keeps the store
  // occupied. Waiting for that call to arrive comes before isReady() is read, because the call is
  // made on a real worker thread.
  c.bench.kit->hold();
  c.bench.store->transcribeSamples(std::vector<float>(16000, 0.2f), std::nullopt, Cancellable{},
                                   [](Outcome<std::string>) {});
  ASSERT_TRUE(c.bench.kit->waitForCalls(1));
  ASSERT_FALSE(c.bench.store->isReady());
  c.start();
  ASSERT_TRUE(c.analyserAsked());
  c.analyzer.answer(0, {text("analyser text")});
  ASSERT_TRUE(c.answered());
  EXPECT_EQ(c.engine(), "speechAnalyzer");
  // Lets the stalled call go on, so the worker thread is not left held when the bench is torn
  // down.
  c.bench.kit->release();
}

TEST(OnDeviceTranscriberChain, BlankAnalyserTextGoesToTheSystemRecognizer) {
  ChainBench c;
  c.start();
  ASSERT_TRUE(c.analyserAsked());
  // Text made only of blanks and line breaks counts as no speech, so the chain moves on instead of
  // returning an empty string.
  c.analyzer.answer(0, {text("  \n ")});
  ASSERT_TRUE(c.legacyAsked());
  EXPECT_TRUE(c.log.has("[OnDevice] SpeechAnalyzer unavailable, falling back: No speech was "
                        "detected in the recording."));
  c.legacyAnswers("legacy");
  ASSERT_TRUE(c.answered());
  EXPECT_EQ(c.engine(), "legacySpeechRecognizer");
}

TEST(OnDeviceTranscriberChain, ALegacyFailurePassesAndKeepsTheEarlierEngine) {
  ChainBench c;
  c.bench.kit->replyAlways({"first"});
  c.bench.makeReady();
  c.start();
  ASSERT_TRUE(c.answered());
  EXPECT_EQ(c.engine(), "whisper");
  // Now without a model: the analyser has none and the system recogniser fails.
  std::filesystem::remove(c.bench.modelDisk.completionMarker());
  c.analyzer.available = false;
  c.answer.reset();
  c.start();
  ASSERT_TRUE(c.legacyAsked());
  c.speech.recognizer->tasks().at(0).handler(
      std::nullopt, SpeechRecognitionError{SpeechRecognitionError::Code::unreadableAudio, "bad"});
  ASSERT_TRUE(c.answered());
  // The recogniser's own error arrives with its type intact, not turned into a TranscriptionError.
  EXPECT_TRUE(c.answer->failedWith<SpeechRecognitionError>());
  // A failed take does not touch lastEngineUsed, which still names the engine of the first take.
  EXPECT_EQ(c.engine(), "whisper");
}

TEST(OnDeviceTranscriberChain, MissingFileAndRefusedPermission) {
  ChainBench c;
  c.transcriber->transcribe(c.bench.folder.path / "none.m4a", {},
                            [&](Outcome<std::string> o) { c.answer = o; });
  ASSERT_TRUE(c.answered());
  try {
    c.answer->get();
    FAIL();
  } catch (const TranscriptionError& e) {
    EXPECT_EQ(e.description(), "No speech was detected in the recording.");
  }
  // The two paths treat a missing file differently: transcribe() fails with the no-speech error,
  // while transcribeSegments() succeeds with an empty list.
  std::optional<Outcome<std::vector<TimedSegment>>> segments;
  c.transcriber->transcribeSegments(c.bench.folder.path / "none.m4a", {}, Cancellable{},
                                    [&](auto o) { segments = o; });
  ASSERT_TRUE(c.waitFor([&] { return segments.has_value(); }));
  EXPECT_TRUE(segments->ok() && segments->value().empty());

  c.answer.reset();
  // An undecided permission makes the transcriber ask and wait. No engine is answered in this
  // part, so it is the refusal that ends the take.
  c.speech.status = SpeechAuthorizationStatus::notDetermined;
  c.start();
  ASSERT_TRUE(c.waitFor([&] { return !c.speech.pendingRequests.empty(); }));
  c.speech.answer(SpeechAuthorizationStatus::denied);
  ASSERT_TRUE(c.answered());
  EXPECT_TRUE(c.answer->failedWith<TranscriptionError>());
}

// The analyser's asset states on the segment path.
TEST(OnDeviceTranscriberSegments, AssetStatesAndInstallation) {
  struct Row {
    SpeechAssetStatus status;
    bool installation;
    std::optional<Kind> failure;
  };
  // "supported" alone is not enough: with no installation on offer it fails just like
  // "unsupported", and with one the installation runs once and the analysis follows. Each row has
  // a bench of its own, so no state carries over.
  for (const Row& row : {Row{SpeechAssetStatus::unsupported, false, Kind::modelNotInstalled},
                         Row{SpeechAssetStatus::downloading, false, Kind::modelDownloading},
                         Row{SpeechAssetStatus::supported, false, Kind::modelNotInstalled},
                         Row{SpeechAssetStatus::supported, true, std::nullopt}}) {
    ChainBench c;
    c.analyzer.statuses["en_US"] = row.status;
    auto installation = std::make_shared<ScriptedSpeechAnalyzer::Installation>();
    if (row.installation)
      c.analyzer.installations["en_US"] = installation;
    std::optional<Outcome<std::vector<TimedSegment>>> out;
    c.transcriber->transcribeSegments(c.take, {}, Cancellable{}, [&](auto o) { out = o; });
    if (!row.failure) {
      ASSERT_TRUE(c.analyserAsked());
      EXPECT_EQ(installation->runs, 1);
      EXPECT_TRUE(c.analyzer.started()[0].options.wordTimes);
      SpeechRecognitionResult r{"hello there.", {{0.0, 0.4, "hello"}, {0.5, 0.9, " there."}}, true};
      c.analyzer.answer(0, {r});
    }
    ASSERT_TRUE(c.waitFor([&] { return out.has_value(); }));
    if (row.failure) {
      ASSERT_TRUE(out->failedWith<TranscriptionError>());
      try {
        out->get();
      } catch (const TranscriptionError& e) {
        EXPECT_EQ(e.kind, *row.failure);
      }
      // The failure is found before any analysis starts, and it is reported as it is, with no turn
      // to the system recogniser.
      EXPECT_TRUE(c.analyzer.started().empty());
    } else {
      ASSERT_TRUE(out->ok());
      // The two timed words come back as one segment, whose text is both joined and whose end,
      // 0.9, is that of the last word.
      ASSERT_EQ(out->value().size(), 1u);
      EXPECT_EQ(out->value()[0].text, "hello there.");
      EXPECT_DOUBLE_EQ(out->value()[0].end, 0.9);
    }
  }
}

TEST(OnDeviceTranscriberSegments, ACancellationAfterTheResultsStillFails) {
  ChainBench c;
  Cancellable cancel;
  std::optional<Outcome<std::vector<TimedSegment>>> out;
  c.transcriber->transcribeSegments(c.take, {}, cancel, [&](auto o) { out = o; });
  ASSERT_TRUE(c.analyserAsked());
  // The analyser has been started but not answered. It then delivers a good result anyway, and the
  // cancellation must still win over that text.
  cancel.cancel();
  c.analyzer.answer(0, {text("late")});
  ASSERT_TRUE(c.waitFor([&] { return out.has_value(); }));
  EXPECT_TRUE(out->failedWith<SpeechAnalysisCancelled>());
}

TEST(OnDeviceTranscriberSegments, TheLocaleIsKeptForSixtySeconds) {
  ChainBench c;
  c.speech.locales = {{"de_DE"}, {"en_US"}, {"fr_FR"}};
  c.analyzer.statuses = {{"en_US", SpeechAssetStatus::installed},
                         {"fr_FR", SpeechAssetStatus::installed}};
  // This first read fills the cache. At 30 seconds it still gives en_US although the setting
  // already says "fr", and at 60 seconds it gives fr_FR.
  EXPECT_EQ(c.transcriber->cachedTranscriptionLocale().identifier, "en_US");
  c.bench.settings.set("transcriptionLanguage", std::string("fr"));
  c.bench.clock.advanceSeconds(30);
  EXPECT_EQ(c.transcriber->cachedTranscriptionLocale().identifier, "en_US");
  EXPECT_EQ(c.transcriber->transcriptionLocale().identifier, "fr_FR"); // always afresh
  c.bench.clock.advanceSeconds(30);
  EXPECT_EQ(c.transcriber->cachedTranscriptionLocale().identifier, "fr_FR");
}

TEST(OnDeviceTranscriberLocale, Resolution) {
  std::vector<SpeechLocale> english = {{"en_AU"}, {"en_GB"}, {"en_NZ"}, {"en_US"}};
  std::vector<SpeechLocale> german = {{"de_AT"}, {"de_DE"}};
  struct Row {
    std::vector<SpeechLocale> candidates;
    std::string current;
    std::optional<std::string> setting;
    std::string expected;
  };
  // The result keeps the candidate's own spelling: "EN_nz" finds "en_NZ", and "en_NZ" finds
  // "en-nz". The last row returns a locale that is not among the candidates, so a caller cannot
  // assume that the result is in the list.
  for (const Row& row : {
           Row{english, "en_GB", std::string("en_NZ"), "en_NZ"}, // setting names another region
           Row{english, "en_US", std::string("en"), "en_US"},    // language alone: the Mac's
           Row{german, "de_CH", std::nullopt, "de_AT"},          // the language's first
           Row{english, "en_GB", std::string("EN_nz"), "en_NZ"}, // "_" and case
           Row{{{"en-nz"}}, "en_GB", std::string("en_NZ"), "en-nz"},
           Row{english, "en_GB", std::string(""), "en_GB"}, // empty setting: absent
           Row{english, "C", std::nullopt, "en_AU"},        // no language: English
           Row{german, "ja_JP", std::nullopt, "ja_JP"},     // nothing fits: the current locale
       }) {
    EXPECT_EQ(
        OnDeviceTranscriber::resolveLocale(row.candidates, {row.current}, row.setting).identifier,
        row.expected)
        << row.current << " " << row.setting.value_or("-");
  }
  // Serves only to hold the two lists, which are copied into the bench's own speech system below.
  ScriptedSpeechSystem system;
  system.locales = {{"en_US"}, {"fr_FR"}};
  system.withoutModel = {"fr_FR"};
  ChainBench c;
  c.speech.locales = system.locales;
  c.speech.withoutModel = system.withoutModel;
  auto candidates = c.transcriber->onDeviceLocales();
  // fr_FR is listed by the system but has no on-device model, so of the two locales only en_US
  // remains.
  ASSERT_EQ(candidates.size(), 1u);
  EXPECT_EQ(candidates[0].identifier, "en_US");
}

// A managed run on the tiny random model, cancelled while whisper.cpp decodes: the decode is
// aborted and the call ends with the cancellation.
TEST(OnDeviceTranscriberSegments, CancelledMidFileAbortsTheDecode) {
  auto folder = test::tempFolder("segments");
  // Thirty seconds of noise, so the decode runs long enough to be cancelled in the middle.
  auto file = folder / "long.wav";
  test::writeNoise(file, 30);
  auto model = std::shared_ptr<WhisperRecognizer>(
      WhisperCppRecognizer::load(test::RandomWhisperModel::tiny()));
  // The decode runs on this one thread, away from the test's own. The pool is declared before the
  // analyser that uses it and so outlives it.
  WorkerPool worker(1);
  WhisperSpeechAnalyzer analyzer([model] { return model; }, &whisperAnalyserDecoding, worker);
  ManualClock clock;
  auto settings = test::freshSettings();
  StoreBench bench;
  ScriptedSpeechSystem speech;
  // Filled by position, so the order of the fields in Environment matters here: the three &clock
  // entries are the main executor, the clock and the timeout queue.
  OnDeviceTranscriber::Environment e{
      &clock,  &clock,    settings.get(), bench.store.get(),
      &speech, &analyzer, &clock,         [] { return SpeechLocale{"en_US"}; }};
  OnDeviceTranscriber transcriber(e);
  Cancellable cancel;
  std::optional<Outcome<std::vector<TimedSegment>>> out;
  transcriber.transcribeSegments(file, {}, cancel, [&](auto o) { out = o; });
  // Runs the work already posted to the main executor, so the request can get under way before the
  // pause.
  clock.runPending();
  // This is real time for the worker to get into the decode. The manual clock stands still
  // meanwhile, and nothing posted to it is delivered before the cancel.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  cancel.cancel();
  ASSERT_TRUE(pumpUntil(
      clock, [&] { return out.has_value(); }, 120));
  // Only the kind of outcome is checked, since a model with random weights gives no meaningful
  // text.
  EXPECT_TRUE(out->failedWith<SpeechAnalysisCancelled>());
}

} // namespace
} // namespace orv
