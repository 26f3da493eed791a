/*
 * Covers the on-device streaming path from raw audio to the final text, with a scripted analyser
 * and recogniser and a hand-moved clock that also serves as the queue. Audio passes through the
 * feed to the analyser, whose events become partial texts, while the same audio is kept for the
 * Whisper pass that finish starts. The release race is tested apart from the transcriber: the
 * first of answer, deadline and cancel decides it. Work queued on the clock waits until a test
 * runs it, so checks on it follow a runPending or a pump.
 */
#include "app/dictation/transcription/OnDeviceAudioFeed.h"
#include "app/dictation/transcription/OnDeviceRelease.h"
#include "app/dictation/transcription/OnDeviceStreamingTranscriber.h"
#include "app/dictation/transcription/WhisperFinalPassError.h"
#include "app/dictation/transcription/tests/WhisperStoreTestSupport.h"
#include "base/Log.h"
#include "platform/speech/ScriptedSpeechAnalyzer.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::pumpUntil;
using test::StoreBench;
using Kind = OnDeviceRelease::Outcome::Kind;

// Lends the clock out as a shared_ptr whose deleter does nothing, because the clock is a local or
// a member and must not be deleted. The pointer does not keep the clock alive, so the clock has to
// outlive whatever holds it.
std::shared_ptr<Executor> on(ManualClock& clock) {
  return std::shared_ptr<Executor>(&clock, [](Executor*) {});
}
// Builds 16-bit samples of one value, two bytes each in the machine's byte order: pcm(2400) is
// 4800 bytes, or 0.1 s at 24 kHz.
std::string pcm(size_t samples, int16_t value = 1000) {
  std::string bytes(samples * 2, '\0');
  for (size_t i = 0; i < samples; ++i)
    std::memcpy(&bytes[i * 2], &value, 2);
  return bytes;
}

// The feed: held chunks first and in order, counting, the first format wins, finishing.
TEST(OnDeviceAudioFeedTest, HoldsCountsConvertsAndFinishes) {
  ManualClock queue;
  std::vector<size_t> yielded;
  int finished = 0, first = 0;
  OnDeviceAudioFeed feed(
      24000, on(queue), [&](std::vector<float> b) { yielded.push_back(b.size()); },
      [&] { ++finished; });
  feed.setOnFirstBuffer([&] { ++first; });
  feed.append(pcm(240, 1));
  feed.append(pcm(480, 2));
  feed.append(std::string_view());   // empty: neither counted nor yielded
  feed.append(std::string(1, '\1')); // one byte: counted, never yielded
  queue.runPending();
  // Counting does not wait for an output format: 480 + 960 + 0 + 1 = 1441 bytes, although all of
  // it is still held.
  EXPECT_EQ(feed.capturedBytes(), 240 * 2 + 480 * 2 + 1);
  EXPECT_TRUE(yielded.empty());
  feed.setOutputFormat(24000); // equal formats: no conversion
  feed.setOutputFormat(16000); // a second format changes nothing
  feed.append(pcm(100, 3));
  queue.runPending();
  // These are sample counts, with the two held chunks ahead of the new one. Had the second format
  // been taken, they would have shrunk by a third, 240 to about 160.
  EXPECT_EQ(yielded, (std::vector<size_t>{240, 480, 100}));
  EXPECT_EQ(first, 1);
  // The second finish finds the feed closed already, so the finished callback runs once for two
  // calls.
  feed.finish();
  feed.append(pcm(100));
  feed.finish();
  queue.runPending();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(yielded.size(), 3u);
  EXPECT_EQ(feed.capturedBytes(), 240 * 2 + 480 * 2 + 1 + 200); // the late chunk not counted
}

TEST(OnDeviceAudioFeedTest, ConvertsToTheAnalysersRateAndDropsHeldChunksAtAnEarlyFinish) {
  ManualClock queue;
  std::vector<float> out;
  OnDeviceAudioFeed feed(
      24000, on(queue), [&](std::vector<float> b) { out.insert(out.end(), b.begin(), b.end()); },
      [] {});
  feed.setOutputFormat(16000);
  for (int i = 0; i < 10; ++i)
    feed.append(pcm(2400, 16384)); // a second at half scale
  queue.runPending();
  // Ten chunks of 2400 samples are 24000 at 24 kHz, which become about 16000 at 16 kHz. The
  // tolerance leaves room for the edges of the conversion.
  EXPECT_NEAR(double(out.size()), 16000.0, 200.0);
  // 16384 / 32768 = 0.5. The sample is taken from the middle, away from the converter's start and
  // end.
  EXPECT_NEAR(out[out.size() / 2], 0.5, 0.01);

  ManualClock other;
  int yields = 0, first = 0;
  OnDeviceAudioFeed early(
      24000, on(other), [&](std::vector<float>) { ++yields; }, [] {});
  early.setOnFirstBuffer([&] { ++first; });
  early.append(pcm(100));
  // Here finish comes before any format. The format set afterwards no longer releases the held
  // chunk, so nothing is yielded and the first-buffer callback stays silent, yet the 200 captured
  // bytes still count.
  early.finish();
  early.setOutputFormat(16000);
  other.runPending();
  EXPECT_EQ(yields, 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(early.capturedBytes(), 200);
}

// The release race: one row per first event.
TEST(OnDeviceReleaseTest, Outcomes) {
  // play gets the three ways to decide a race: the local task's done callback, the clock behind
  // the deadline, and the race itself for a cancel.
  struct Row {
    std::string name;
    std::function<void(std::function<void(Outcome<std::string>)>&, ManualClock&,
                       OnDeviceRelease::Race&)>
        play;
    OnDeviceRelease::Outcome expected;
  };
  // Makes a step that completes the local task with o. The outcome is captured by value because
  // the step runs long after this call has returned.
  auto answer = [](Outcome<std::string> o) {
    return [o](std::function<void(Outcome<std::string>)>& done, ManualClock&,
               OnDeviceRelease::Race&) { done(o); };
  };
  // Text is passed on untrimmed, as " hi " shows, but white space alone counts as no text and
  // falls back with "empty". A failure becomes its tag: "whisper-empty" satisfies the predicate
  // given to the race and ends silent, while "whisper-overflow" does not and falls back.
  std::vector<Row> rows = {
      {"text", answer(Outcome<std::string>::success(" hi ")), {Kind::text, " hi "}},
      {"overflow",
       answer(Outcome<std::string>::failure(WhisperFinalPassError::overflow)),
       {Kind::fallback, "whisper-overflow"}},
      {"silent",
       answer(Outcome<std::string>::failure(WhisperFinalPassError::empty)),
       {Kind::silent, "whisper-empty"}},
      {"blank", answer(Outcome<std::string>::success(" \n\t")), {Kind::fallback, "empty"}},
      {"slow",
       [](auto&, ManualClock& c, auto&) { c.advanceSeconds(1.5); },
       {Kind::fallback, "slow"}},
      {"cancelled",
       [](auto&, auto&, OnDeviceRelease::Race& r) { r.cancel(); },
       {Kind::fallback, "cancelled"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ManualClock clock;
    auto tasks = std::make_shared<RaceTasks>();
    std::function<void(Outcome<std::string>)> local;
    int localCancelled = 0;
    std::vector<OnDeviceRelease::Outcome> outcomes;
    // The start callback receives done and returns the function that cancels its task. Keeping
    // done in local lets a row answer after the clock has moved, and lets the test answer once
    // more when the race is over.
    auto race = OnDeviceRelease::race(
        tasks, clock,
        [&](std::function<void(Outcome<std::string>)> done) {
          local = done;
          return [&] { ++localCancelled; };
        },
        &OnDeviceStreamingTranscriber::failureTag, OnDeviceRelease::deadlineSeconds(0),
        [](const std::string& r) { return r == "whisper-empty"; },
        [&](OnDeviceRelease::Outcome o) { outcomes.push_back(o); });
    clock.advanceSeconds(1.49);
    EXPECT_TRUE(outcomes.empty()); // a take of 0 s allows 1.5 s
    row.play(local, clock, *race);
    local(Outcome<std::string>::success("late")); // dropped
    // Goes well past the deadline, so a timer that survived the decision would show up as a second
    // outcome.
    clock.advanceSeconds(5);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0], row.expected);
    EXPECT_EQ(localCancelled, 1); // every task is cancelled once decided
    EXPECT_EQ(clock.pendingTimers(), 0u);
    bool lateCancelled = false;
    // A task that registers after the decision is cancelled inside add, so work that starts late
    // is not left running.
    tasks->add([&] { lateCancelled = true; });
    EXPECT_TRUE(lateCancelled);
  }
  // The values fit 1.5 s plus 2.5 % of the take: 10 s gives 1.5 + 0.25 and 60 s gives 1.5 + 1.5. A
  // negative length counts as 0.
  EXPECT_DOUBLE_EQ(OnDeviceRelease::deadlineSeconds(10), 1.75);
  EXPECT_DOUBLE_EQ(OnDeviceRelease::deadlineSeconds(60), 3.0);
  EXPECT_DOUBLE_EQ(OnDeviceRelease::deadlineSeconds(-3), 1.5);
}

// A transcriber on a store with a scripted recogniser (test-thread worker), a scripted
// analyser and a feed on the clock.
struct StreamBench {
  // The engine is handed the addresses of the clock and the analyser. Both are declared before it,
  // so on destruction the bench lets go of the engine first.
  StoreBench bench;
  // All members are initialised before a constructor's body runs, so setUp may use analyzer
  // although it is declared further down.
  explicit StreamBench(bool realWorker) : bench(realWorker) { setUp(); }
  ScriptedSpeechAnalyzer analyzer;
  // Room for 120 s of take: 24000 samples × 2 bytes × 120 = 5,760,000 bytes. Audio past this cap
  // is an overflow.
  std::shared_ptr<WhisperTakeAudio> audio = std::make_shared<WhisperTakeAudio>(24000 * 2 * 120);
  std::shared_ptr<OnDeviceStreamingTranscriber> engine;
  std::vector<std::string> partials;
  std::vector<std::exception_ptr> failures;
  std::optional<Outcome<std::monostate>> connected;

  StreamBench() { setUp(); }
  void setUp() {
    bench.kit->replyAlways({"final text"});
    bench.makeReady();
    analyzer.supported["en_US"] = {"en_US"};
    analyzer.statuses["en_US"] = SpeechAssetStatus::installed;
    // The scheduled installs belong to the class, not to one transcriber, and would carry over
    // from an earlier test. Without this call a leftover could keep a new install from being
    // scheduled.
    OnDeviceStreamingTranscriber::forgetScheduledInstalls();
  }
  OnDeviceStreamingTranscriber::Environment environment() {
    return {&bench.clock, &bench.clock, &analyzer, &bench.clock,
            [] { return SpeechLocale{"en_US"}; }};
  }
  // The callbacks are set before start, so no partial or failure passes unseen. A second make
  // replaces the engine but keeps the audio, the store and the texts and failures collected so
  // far.
  void make(std::optional<std::string> language = std::nullopt) {
    engine = OnDeviceStreamingTranscriber::make(environment(), language, audio, bench.store.get(),
                                                {}, on(bench.clock));
    engine->onPartial = [this](const std::string& t) { partials.push_back(t); };
    engine->onFailure = [this](std::exception_ptr e) { failures.push_back(e); };
  }
  void start(std::vector<std::string> keywords = {}) {
    engine->start(keywords, [this](Outcome<std::monostate> o) { connected = o; });
    bench.clock.runPending();
  }
  // Gives "ok" also while the connect has not answered, so check connected first wherever "ok" is
  // the expected tag.
  std::string tag() const {
    return connected && !connected->ok()
               ? OnDeviceStreamingTranscriber::failureTag(connected->error())
               : "ok";
  }
};

TEST(OnDeviceStreamingTranscriberTest, ConnectRefusals) {
  struct Row {
    std::string name;
    std::function<void(StreamBench&)> setUp;
    std::string tag;
  };
  for (const Row& row : std::vector<Row>{
           {"ready", [](StreamBench&) {}, "ok"},
           {"no analyser", [](StreamBench& s) { s.analyzer.available = false; }, "unavailable"},
           {"no locale", [](StreamBench& s) { s.analyzer.supported.clear(); }, "locale"},
           {"unsupported",
            [](StreamBench& s) { s.analyzer.statuses["en_US"] = SpeechAssetStatus::unsupported; },
            "locale"},
           {"downloading",
            [](StreamBench& s) { s.analyzer.statuses["en_US"] = SpeechAssetStatus::downloading; },
            "model-downloading"},
           {"supported",
            [](StreamBench& s) { s.analyzer.statuses["en_US"] = SpeechAssetStatus::supported; },
            "model-missing"},
           {"reserved installs",
            [](StreamBench& s) {
              // The model is not installed at first, which alone would give "model-missing".
              // Reserving the locale changes the status to installed, and the connect goes
              // through.
              s.analyzer.statuses["en_US"] = SpeechAssetStatus::supported;
              s.analyzer.installed = {{"en_US"}};
              s.analyzer.statusAfterReserve["en_US"] = SpeechAssetStatus::installed;
            },
            "ok"},
           {"no store",
            [](StreamBench& s) {
              s.bench.store.reset(); // no recogniser behind the engine
            },
            "whisper-not-ready"},
       }) {
    SCOPED_TRACE(row.name);
    StreamBench s;
    row.setUp(s);
    if (!s.bench.store)
      s.engine = OnDeviceStreamingTranscriber::make(s.environment(), std::nullopt, s.audio, nullptr,
                                                    {}, on(s.bench.clock));
    else
      s.make();
    s.start();
    ASSERT_TRUE(s.connected);
    EXPECT_EQ(s.tag(), row.tag);
    EXPECT_TRUE(s.failures.empty()); // connect failures never reach onFailure
    // A refused connect leaves no analyser behind, even in the "no store" row, where the analyser
    // itself was ready.
    EXPECT_EQ(s.engine->hasAnalyzer(), row.tag == "ok");
  }
  StreamBench s;
  s.make("ja"); // the scripted model knows en, de and fr
  s.start();
  EXPECT_EQ(s.tag(), "whisper-language");
}

TEST(OnDeviceStreamingTranscriberTest, OneConnectHeldAudioPartialsAndTheFinalPass) {
  StreamBench s;
  s.make();
  s.engine->append(pcm(2400)); // before the connect: held by the feed, kept for Whisper
  int secondStart = 0;
  s.start({"Alpha", " alpha ", "Beta"});
  // A start on a connected engine reports success inside the call, before the queue runs, and
  // opens no second analyser session.
  s.engine->start({}, [&](Outcome<std::monostate> o) { secondStart += o.ok(); });
  EXPECT_EQ(secondStart, 1);
  ASSERT_EQ(s.analyzer.started().size(), 1u);
  auto live = s.analyzer.started()[0];
  // " alpha " trimmed differs from "Alpha" only in case, so it is dropped as a duplicate and the
  // first spelling stays.
  EXPECT_EQ(live.options.contextualStrings, (std::vector<std::string>{"Alpha", "Beta"}));
  s.bench.clock.runPending();
  ASSERT_EQ(live.audio->size(), 1u);
  EXPECT_NEAR(double(live.audio->at(0).size()), 1600.0, 32.0); // 0.1 s at 16 kHz
  auto result = [](std::string t, bool final) { return SpeechRecognitionResult{t, {}, final}; };
  // Final pieces add up, while a piece that is not final is shown behind them only until the next
  // one replaces it: " thr" gives way to " three" and is not joined to it.
  for (auto r : {result("One.", true), result(" Two.", true), result(" thr", false),
                 result(" three", false)})
    live.handler(SpeechAnalyzer::Event{r, false, nullptr});
  s.bench.clock.runPending();
  EXPECT_EQ(s.partials,
            (std::vector<std::string>{"One.", "One. Two.", "One. Two. thr", "One. Two. three"}));
  // The new list goes to the session already running and replaces the earlier words instead of
  // adding to them.
  s.engine->updateKeywords({"Gamma"});
  EXPECT_EQ(live.contexts->back(), std::vector<std::string>{"Gamma"});

  std::optional<Outcome<std::string>> text;
  s.engine->finish([&](Outcome<std::string> o) { text = o; });
  EXPECT_TRUE(*live.cancelled); // the analyser is torn down at key-up
  ASSERT_TRUE(pumpUntil(s.bench.clock, [&] { return text.has_value(); }));
  ASSERT_TRUE(text->ok());
  // This is the scripted reply of the Whisper pass; the partial texts shown before are not part of
  // it.
  EXPECT_EQ(text->value(), "final text");
  EXPECT_TRUE(s.engine->whisperMilliseconds().has_value());
  EXPECT_FALSE(s.engine->onPartial); // callbacks cleared
  // rfind from position 0 tests for a prefix, since the milliseconds that follow differ from run
  // to run.
  EXPECT_EQ(s.engine->engineTrace().rfind("engine=analyzer+whisper whisper_ms=", 0), 0u);
}

// The pass's deadline: 3 s plus 5 % of the take (3.5 s for 10 s, 6 s for 60 s).
TEST(OnDeviceStreamingTranscriberTest, TheFinalPassDeadline) {
  for (double seconds : {10.0, 60.0}) {
    SCOPED_TRACE(seconds);
    // The pass will be held inside the recogniser, so it needs a worker of its own. On the test's
    // thread it would keep the clock from being advanced.
    StreamBench s(/*realWorker=*/true);
    s.make();
    s.start();
    s.engine->append(pcm(size_t(seconds * 24000), 3000));
    // The held call ignores cancellation, so the time-out has to answer without waiting for it to
    // return.
    s.bench.kit->hold(/*deafToCancellation=*/true);
    std::optional<Outcome<std::string>> text;
    s.engine->finish([&](Outcome<std::string> o) { text = o; });
    double deadline = 3.0 + 0.05 * seconds;
    // Makes sure the pass has reached the recogniser before the clock moves, so the time-out
    // strikes a running call.
    ASSERT_TRUE(s.bench.kit->waitForCalls(1));
    s.bench.clock.advanceSeconds(deadline - 0.01);
    EXPECT_FALSE(text);
    s.bench.clock.advanceSeconds(0.01);
    ASSERT_TRUE(text);
    EXPECT_EQ(OnDeviceStreamingTranscriber::failureTag(text->error()), "whisper-timeout");
    // Lets the held call return, so the worker is not still stuck in it when the bench is
    // destroyed.
    s.bench.kit->release();
  }
}

TEST(OnDeviceStreamingTranscriberTest, FinishAndCancelEdges) {
  {
    StreamBench s; // never started
    s.make();
    std::optional<Outcome<std::string>> text;
    // With no start there is nothing to wait for: the failure arrives inside finish, and the
    // callbacks are cleared on this path too.
    s.engine->finish([&](Outcome<std::string> o) { text = o; });
    EXPECT_EQ(OnDeviceStreamingTranscriber::failureTag(text->error()), "empty");
    EXPECT_FALSE(s.engine->onPartial);
  }
  {
    StreamBench s; // cancelled twice acts once; finish afterwards fails
    s.make();
    s.start();
    s.engine->append(pcm(2400));
    s.engine->cancel();
    s.engine->cancel();
    // Cancelling empties the take audio that the bench shares with the engine.
    EXPECT_EQ(s.audio->byteCount(), 0);
    std::optional<Outcome<std::string>> text;
    s.engine->finish([&](Outcome<std::string> o) { text = o; });
    EXPECT_EQ(OnDeviceStreamingTranscriber::failureTag(text->error()), "cancelled");
  }
}

TEST(OnDeviceStreamingTranscriberTest, OverflowAndAnalyserLoss) {
  {
    StreamBench s;
    // The cap must be in place before make, which hands the audio to the engine. 4800 bytes hold
    // exactly one pcm(2400): the first append fills it, the second overflows, and the third must
    // not report again.
    s.audio = std::make_shared<WhisperTakeAudio>(4800);
    s.make();
    s.start();
    s.engine->append(pcm(2400));
    s.engine->append(pcm(2400)); // past the cap
    s.engine->append(pcm(2400));
    s.bench.clock.runPending();
    ASSERT_EQ(s.failures.size(), 1u);
    EXPECT_EQ(OnDeviceStreamingTranscriber::failureTag(s.failures[0]), "whisper-overflow");
    EXPECT_TRUE(*s.analyzer.started()[0].cancelled);
  }
  {
    StreamBench s; // the analyser fails while Whisper can carry the take: silent
    std::vector<std::string> log;
    Log::setSink([&](const std::string& l) { log.push_back(l); });
    s.make();
    s.start();
    s.engine->append(pcm(24000, 3000));
    s.analyzer.answer(0, {}, std::make_exception_ptr(std::runtime_error("gone")));
    s.bench.clock.runPending();
    // The sink writes into a local vector, so it has to be removed before this block ends.
    Log::setSink({});
    // Losing the analyser costs the partial texts, not the take: onFailure stays silent, a flag
    // and one log line record the loss, and finish still gives the text.
    EXPECT_TRUE(s.failures.empty());
    EXPECT_TRUE(s.engine->analyzerLostWithWhisperCarrying());
    EXPECT_EQ(log, std::vector<std::string>{
                       "[OnDevice] analyzer stopped mid-take (engine), Whisper carries the take"});
    std::optional<Outcome<std::string>> text;
    s.engine->finish([&](Outcome<std::string> o) { text = o; });
    ASSERT_TRUE(pumpUntil(s.bench.clock, [&] { return text.has_value(); }));
    ASSERT_TRUE(text->ok()) << OnDeviceStreamingTranscriber::failureTag(text->error());
    EXPECT_EQ(text->value(), "final text");
  }
}

TEST(OnDeviceStreamingTranscriberTest, KeywordsLocaleAndTheScheduledInstall) {
  std::vector<std::string> many;
  for (int i = 0; i < 150; ++i)
    many.push_back("word" + std::to_string(i));
  EXPECT_EQ(OnDeviceStreamingTranscriber::sanitizedKeywords(many).size(), 100u);
  // " kube " repeats "Kube", the lone newline trims to nothing, the carriage return and the
  // newline each become a space, and the 80 letters are cut to 50.
  auto kept = OnDeviceStreamingTranscriber::sanitizedKeywords(
      {"Kube", " kube ", "\n", "a\r\nb", std::string(80, 'x')});
  EXPECT_EQ(kept, (std::vector<std::string>{"Kube", "a  b", std::string(50, 'x')}));

  ScriptedSpeechAnalyzer analyzer;
  analyzer.supported["fr_NZ"] = {"fr_NZ"};
  analyzer.supported["fr"] = {"fr_FR"};
  analyzer.supported["en"] = {"de_DE"}; // another language: passed over
  // "fr" takes its region from the preferred en_NZ, so fr_NZ is found before plain fr. With the
  // preference "en" there is no region to take, and fr leads to fr_FR.
  EXPECT_EQ(OnDeviceStreamingTranscriber::resolveLocale(analyzer, "fr", {"en_NZ"})->identifier,
            "fr_NZ");
  EXPECT_EQ(OnDeviceStreamingTranscriber::resolveLocale(analyzer, "fr", {"en"})->identifier,
            "fr_FR");
  EXPECT_FALSE(OnDeviceStreamingTranscriber::resolveLocale(analyzer, std::nullopt, {"C"}));

  StreamBench s;
  // The model can be installed but is not, so the connect is refused and an install is scheduled
  // for 20 s later. The scripted error makes each run fail, and runs counts the attempts.
  s.analyzer.statuses["en_US"] = SpeechAssetStatus::supported;
  auto install = std::make_shared<ScriptedSpeechAnalyzer::Installation>();
  install->error = std::make_exception_ptr(std::runtime_error("no network"));
  s.analyzer.installations["en_US"] = install;
  s.make();
  s.start();
  s.make();
  s.start(); // a second take meanwhile schedules nothing more
  s.bench.clock.advanceSeconds(19.9);
  EXPECT_EQ(install->runs, 0);
  s.bench.clock.advanceSeconds(0.2);
  // 19.9 + 0.2 = 20.1 s, just past the delay. Two takes asked for the model, yet it ran once.
  EXPECT_EQ(install->runs, 1);
  s.make();
  s.start(); // after the failed install a later take schedules anew
  s.bench.clock.advanceSeconds(20.1);
  EXPECT_EQ(install->runs, 2);
}

} // namespace
} // namespace orv
