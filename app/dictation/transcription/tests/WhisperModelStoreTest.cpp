/*
 * Checks the model store's rules on phases, readiness, silence, prompts and retries, along with
 * the files on disk and the warm-up, without a real model. StoreBench gives the store a clock
 * moved by hand and a scripted recogniser, so a test decides when time passes and what a pass
 * returns. Results and phases travel through the clock's queue, which runPending() or pumpUntil()
 * must run before they can be looked at. Between hold() and release() a pass stays in flight,
 * which is how the busy state is observed. The recogniser records its calls, and the tests read
 * from them what the store really asked for.
 */
#include "WhisperStoreTestSupport.h"

#include "app/dictation/transcription/WhisperFinalPassError.h"
#include "base/Log.h"
#include "platform/whisper/WhisperRecognizerError.h"

#include <cmath>

using namespace orv;
using namespace orv::test;
using Phase = WhisperModelStore::Phase;

TEST(WhisperModelStore, PhasesCompareByCaseProgressAndFailure) {
  EXPECT_EQ(Phase::idle(), Phase::idle());
  EXPECT_EQ(Phase::downloading(0.5), Phase::downloading(0.5));
  EXPECT_NE(Phase::downloading(0.5), Phase::downloading(0.25));
  // Progress follows floating-point comparison, in which NaN differs from itself, so two such
  // phases are never equal.
  EXPECT_NE(Phase::downloading(std::nan("")), Phase::downloading(std::nan("")));
  EXPECT_EQ(Phase::failed(WhisperModelFailure::load), Phase::failed(WhisperModelFailure::load));
  EXPECT_NE(Phase::failed(WhisperModelFailure::load), Phase::failed(WhisperModelFailure::download));
  EXPECT_NE(Phase::loading(), Phase::ready());
  EXPECT_EQ(rawValue(WhisperModelFailure::diskFull), "disk-full");
}

TEST(WhisperModelStore, ErrorsCarryTheirCodesAndMessages) {
  EXPECT_EQ(rawValue(WhisperFinalPassError::notReady), "whisper-not-ready");
  EXPECT_EQ(rawValue(WhisperFinalPassError::timedOut), "whisper-timeout");
  // Codes can be read back into errors; an unknown code gives nullopt and no default error.
  EXPECT_EQ(fromRawValue<WhisperFinalPassError>("whisper-overflow"),
            WhisperFinalPassError::overflow);
  EXPECT_EQ(fromRawValue<WhisperFinalPassError>("whisper-nope"), std::nullopt);
  EXPECT_EQ(description(WhisperFinalPassError::empty),
            "The on-device speech model heard no words.");
}

TEST(WhisperModelDisk, TheMarkerVouchesOnlyForTheFileItWasWrittenFor) {
  TemporaryFolder folder;
  auto disk =
      WhisperModelDisk::make(folder.path / "WhisperModels", "ggerganov/whisper.cpp", "base");
  EXPECT_EQ(disk.modelFolder, folder.path / "WhisperModels/models/ggerganov/whisper.cpp/base");
  // The marker lies in the top folder, outside the model folder, and carries the variant in its
  // name, so each variant has its own.
  EXPECT_EQ(disk.completionMarker(), folder.path / "WhisperModels/.base.complete");
  EXPECT_EQ(disk.modelFile(), disk.modelFolder / "ggml-base.bin");
  EXPECT_FALSE(disk.isComplete());
  EXPECT_FALSE(disk.markComplete()); // no file to vouch for
  EXPECT_FALSE(std::filesystem::exists(disk.completionMarker()));
  std::filesystem::create_directories(disk.modelFolder);
  std::ofstream(disk.modelFile()) << "model";
  EXPECT_FALSE(disk.isComplete()); // the file without a marker
  ASSERT_TRUE(disk.markComplete());
  EXPECT_TRUE(disk.isComplete());
  struct Marker {
    const char* name;
    std::string text;     // the marker's content; none: removed
    std::string fileText; // the model file's content; empty: removed
    bool complete;
  };
  // The marker holds the model file's size in bytes as text, and the model counts as complete when
  // the two agree. "model" has 5 bytes and matches "5"; "another model" has 13 and does not. Text
  // that is not exactly one number vouches for nothing.
  const Marker cases[] = {
      {"as written", "5\n", "model", true},
      {"an older empty marker", "", "model", false},
      {"the file removed", "5\n", "", false},
      {"the file replaced by another size", "5\n", "another model", false},
      {"not a size", "five\n", "model", false},
      {"a size and more", "5 bytes\n", "model", false},
  };
  for (const Marker& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(disk.completionMarker(), std::ios::trunc) << c.text;
    // Removed in each round, so that a case with an empty fileText really runs without a model
    // file and inherits none from the case before.
    std::filesystem::remove(disk.modelFile());
    if (!c.fileText.empty())
      std::ofstream(disk.modelFile()) << c.fileText;
    EXPECT_EQ(disk.isComplete(), c.complete);
  }
}

// Both settings become part of a path. A repository must be two plain names joined by one slash, a
// variant a single name that does not start with a dot; dots further in are fine, as in
// "small.en". Any of the bad values below falls back to the default and is not repaired.
TEST(WhisperModelDisk, SettingsThatCouldLeaveTheFolderAreIgnored) {
  TemporaryFolder folder;
  SettingsStore settings(folder.path / "settings.json");
  auto standard = WhisperModelDisk::standard(settings);
  EXPECT_EQ(standard.variant, "base");
  // The folder ends in ggerganov/whisper.cpp/base, so two steps up from it is the owner.
  EXPECT_EQ(standard.modelFolder.parent_path().parent_path().filename(), "ggerganov");
  settings.set(WhisperModelDisk::variantKey, std::string("small.en"));
  settings.set(WhisperModelDisk::repositoryKey, std::string("mirror/models"));
  auto chosen = WhisperModelDisk::standard(settings);
  EXPECT_EQ(chosen.variant, "small.en");
  EXPECT_EQ(chosen.modelFolder, chosen.directory / "models/mirror/models/small.en");
  // The variant is still "small.en" here. It is one path component like "base", so two steps up
  // still lead to the owner.
  for (const char* bad : {"../x", "a/b/c", "/abs", "a/..", "a b/c", ""}) {
    settings.set(WhisperModelDisk::repositoryKey, std::string(bad));
    EXPECT_EQ(
        WhisperModelDisk::standard(settings).modelFolder.parent_path().parent_path().filename(),
        "ggerganov")
        << bad;
  }
  for (const char* bad : {"..", "../base", "a/b", ".hidden", ""}) {
    settings.set(WhisperModelDisk::variantKey, std::string(bad));
    EXPECT_EQ(WhisperModelDisk::standard(settings).variant, "base") << bad;
  }
}

// ensureReady() waits for a preparation that is already running, but neither starts one nor waits
// for a transcription to end. Complete files alone are therefore not enough: the second case has
// them and still fails.
TEST(WhisperModelStore, EnsureReady) {
  struct Case {
    const char* name;
    bool files;
    bool prepare; // a preparation was started (it loads the files)
    bool loadFails;
    bool busy; // a transcription runs on the loaded model
    bool succeeds;
  } cases[] = {
      {"fresh store, no files", false, false, false, false, false},
      {"fresh store, files, nothing prepared", true, false, false, false, false},
      {"files, waiting on the running preparation", true, true, false, false, true},
      {"files, the preparation fails to load", true, true, true, false, false},
      {"ready but busy: never awaited", true, true, false, true, false},
  };
  for (const auto& c : cases) {
    // The busy case holds a pass open, which needs a worker of its own so that this thread can go
    // on.
    StoreBench bench(/*realWorker=*/c.busy);
    bench.loadFails = c.loadFails;
    if (c.files)
      bench.writeCompleteModel();
    if (c.prepare)
      bench.store->prepare();
    if (c.busy) {
      ASSERT_TRUE(pumpUntil(bench.clock, [&] { return bench.store->isReady(); }));
      // Held only once the store is ready, and before the pass is started. Waiting for the call
      // then makes sure the recogniser has really been reached.
      bench.kit->hold();
      bench.store->transcribeSamples(toneInSilence(1, 0, 1), std::nullopt, Cancellable{},
                                     [](Outcome<std::string>) {});
      ASSERT_TRUE(bench.kit->waitForCalls(1));
    }
    std::optional<Outcome<std::monostate>> result;
    bench.store->ensureReady([&](Outcome<std::monostate> o) { result = o; });
    if (c.prepare && !c.busy) {
      // Looked at before the clock's queue runs again: the preparation is still unfinished, so a
      // success below can come only from waiting for it.
      EXPECT_FALSE(bench.store->preparation().lastTask()->isDone()) << c.name; // really waits
    }
    // In the busy case the answer has to arrive while the pass is still held; release() comes
    // further down.
    ASSERT_TRUE(pumpUntil(bench.clock, [&] { return result.has_value(); })) << c.name;
    EXPECT_EQ(result->ok(), c.succeeds) << c.name;
    if (!c.succeeds) {
      EXPECT_TRUE(result->failedWith<WhisperFinalPassError>()) << c.name;
    }
    // Lets the held pass end so that the count can fall to 0 before the bench goes away.
    bench.kit->release();
    ASSERT_TRUE(pumpUntil(bench.clock, [&] { return bench.store->transcriptionsInFlight() == 0; }));
  }
}

TEST(WhisperModelStore, RefusesBeforeAModelAndForSilenceWithoutCountingIt) {
  StoreBench bench;
  EXPECT_FALSE(bench.store->isReady());
  EXPECT_EQ(bench.store->phase(), Phase::idle());
  EXPECT_TRUE(
      failedWith(bench.transcribe(toneInSilence(1, 0, 1)), WhisperFinalPassError::notReady));
  std::optional<Outcome<std::string>> file;
  // The file does not exist, yet the error is notReady: readiness is checked before the file is
  // opened.
  bench.store->transcribeFile(bench.folder.path / "take.wav", std::nullopt, Cancellable{},
                              [&](Outcome<std::string> o) { file = o; });
  ASSERT_TRUE(pumpUntil(bench.clock, [&] { return file.has_value(); }));
  EXPECT_TRUE(failedWith(*file, WhisperFinalPassError::notReady));

  bench.makeReady();
  // One second at 16 kHz. Zeros, a level of 0.001 and no samples at all each count as empty, and
  // the recogniser is not called for them.
  EXPECT_TRUE(
      failedWith(bench.transcribe(std::vector<float>(16000, 0.0f)), WhisperFinalPassError::empty));
  EXPECT_TRUE(failedWith(bench.transcribe(std::vector<float>(16000, 0.001f)),
                         WhisperFinalPassError::empty));
  EXPECT_TRUE(failedWith(bench.transcribe({}), WhisperFinalPassError::empty));
  EXPECT_EQ(bench.store->transcriptionsInFlight(), 0);
  EXPECT_TRUE(bench.kit->calls().empty());
  // A file that does not decode passes the loader's error on.
  std::ofstream(bench.folder.path / "broken.wav") << "not audio";
  // Cleared because the earlier outcome would end the next pumpUntil at once.
  file.reset();
  bench.store->transcribeFile(bench.folder.path / "broken.wav", std::nullopt, Cancellable{},
                              [&](Outcome<std::string> o) { file = o; });
  ASSERT_TRUE(pumpUntil(bench.clock, [&] { return file.has_value(); }));
  EXPECT_TRUE(file->failedWith<WhisperRecognizerError>());
}

TEST(WhisperModelStore, TrimSilenceKeepsTheVoicedSpanWithPads) {
  struct Case {
    const char* name;
    double seconds, from, to;
    double keptFrom, keptTo; // in seconds; both negative: the samples unchanged
  } cases[] = {
      {"10 s, voiced 1.5 s: 25 % with pads, kept whole", 10, 4.0, 5.5, -1, -1},
      {"10 s, voiced 2.5 s: 35 % with pads, cut", 10, 4.0, 6.5, 3.5, 7.0},
      {"1.5 s take: cut whatever the ratio", 1.5, 0.6, 0.9, 0.1, 1.4},
      {"voice at the very start: the pad stops at 0", 3, 0.0, 1.0, 0.0, 1.5},
      {"voice to the very end: the pad stops at the end", 3, 2.0, 3.0, 1.5, 3.0},
  };
  for (const auto& c : cases) {
    auto samples = toneInSilence(c.seconds, c.from, c.to);
    auto trimmed = WhisperModelStore::trimSilence(samples, 16000);
    if (c.keptFrom < 0) {
      EXPECT_EQ(trimmed.size(), samples.size()) << c.name;
      continue;
    }
    // The conversion drops the fraction, so half a sample is added first: a product that lands
    // just below 22400 for 1.4 s still gives 22400.
    size_t from = size_t(c.keptFrom * 16000 + 0.5), to = size_t(c.keptTo * 16000 + 0.5);
    // Fatal on a mismatch, as std::equal below trusts that samples holds as many values from that
    // offset.
    ASSERT_EQ(trimmed.size(), to - from) << c.name;
    EXPECT_TRUE(std::equal(trimmed.begin(), trimmed.end(), samples.begin() + std::ptrdiff_t(from)))
        << c.name;
  }
  EXPECT_TRUE(WhisperModelStore::trimSilence({}, 16000).empty());
  // Without sound nothing is returned, which transcription then reports as empty. The limit lies
  // between this level of 0.001 and the 0.004 used below.
  EXPECT_TRUE(WhisperModelStore::trimSilence(std::vector<float>(32000, 0.001f), 16000).empty());
  // Loud enough to count as sound, too quiet for the voice detector: kept whole.
  auto hum = toneInSilence(2, 0, 2, 0.004f);
  EXPECT_EQ(WhisperModelStore::trimSilence(hum, 16000).size(), hum.size());
}

TEST(WhisperModelStore, TheGlossaryPromptsWithTheLast120OrdinaryTokens) {
  StoreBench bench;
  bench.makeReady();
  bench.vocabulary.setWords({"kubectl", "grep"});
  // 500 tokens, every fifth one special: 400 ordinary ones, numbered 0 to 399 in order.
  bench.kit->scriptedTokenizer().firstSpecial = 1000;
  std::string encoded;
  bench.kit->scriptedTokenizer().encoder = [&](std::string_view text) {
    // Copied, since the view need not outlive the call.
    encoded = std::string(text);
    std::vector<int32_t> tokens;
    for (int i = 0, ordinary = 0; i < 500; ++i)
      tokens.push_back(i % 5 == 4 ? 1000 + i : ordinary++);
    return tokens;
  };
  ASSERT_TRUE(bench.transcribe(toneInSilence(1, 0, 1)).ok());
  EXPECT_EQ(encoded, " Glossary: kubectl, grep.");
  auto calls = bench.kit->calls();
  ASSERT_EQ(calls.size(), 1u);
  std::vector<int32_t> expected;
  // The special tokens go first and the last 120 are taken afterwards, 280 to 399. The other way
  // round, the last 120 of all 500 tokens would include 24 special ones and leave just 96.
  for (int i = 280; i < 400; ++i)
    expected.push_back(i);
  EXPECT_EQ(calls[0].options.promptTokens, expected);

  // Without a tokenizer the glossary is not used at all.
  bench.kit->setTokenizerAbsent(true);
  // The reply is the glossary's own text, which would count as an echo if the glossary were in
  // use.
  bench.kit->replyAlways({"Glossary: kubectl, grep."});
  ASSERT_TRUE(bench.transcribe(toneInSilence(1, 0, 1)).ok());
  calls = bench.kit->calls();
  ASSERT_EQ(calls.size(), 2u); // no rerun: no glossary, no echo test
  EXPECT_TRUE(calls[1].options.promptTokens.empty());
}

TEST(WhisperModelStore, AnEchoOfTheGlossaryIsDecodedOnceMoreWithoutIt) {
  StoreBench bench;
  bench.makeReady();
  bench.vocabulary.setWords({"alpha", "beta"});
  // The reply depends on the prompt, so the run with the glossary and the one without it can be
  // told apart by their text.
  bench.kit->script([](const ScriptedWhisperRecognizer::Call& call) {
    if (!call.options.promptTokens.empty())
      return std::vector<WhisperResult>{{" Glossary: alpha, beta."}};
    return std::vector<WhisperResult>{{" Glossary again"}}; // echoes too: not tested again
  });
  auto text = bench.transcribe(toneInSilence(1, 0, 1));
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(text.value(), "Glossary again");
  auto calls = bench.kit->calls();
  // Exactly two calls: the second result is taken as it is, even though it looks like an echo
  // again, so the repetition cannot go on for ever.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FALSE(calls[0].options.promptTokens.empty());
  EXPECT_TRUE(calls[1].options.promptTokens.empty());

  // Real words are kept from the first run.
  bench.kit->replyAlways({" deploy the", "alpha build\n now "});
  text = bench.transcribe(toneInSilence(1, 0, 1));
  EXPECT_EQ(text.value(), "deploy the alpha build now");
  // One call more than before, so nothing was decoded twice.
  EXPECT_EQ(bench.kit->calls().size(), 3u);
}

TEST(WhisperModelStore, PhantomPhrasesAreStrippedFromTheEnd) {
  struct Case {
    const char* text;
    const char* stripped;
  } cases[] = {
      {"Okay, thank you.", "Okay."},
      {"Thank you.", ""},
      {"See you tomorrow. Thanks for watching!", "See you tomorrow."},
      {"Thank you for the notes.", "Thank you for the notes."},
      {"Ship it, thanks so much", "Ship it."},
      {"Ship it; thanks so much", "Ship it; thanks so much"}, // ";" does not end a clause
      {"Done, you, thank you!", "Done."},
      {"Call me, please subscribe.", "Call me."},
      {"  Fine.\nSubtitles by the Amara.org community  ", "Fine."},
      {"...", "..."},
      {"", ""},
      {"I said thank you", "I said thank you"},
      {"Version 2.5 is out, thanks", "Version 2.5 is out."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WhisperModelStore::stripPhantomPhrases(c.text), c.stripped) << c.text;
  // Phrases are compared in this reduced form: lower case, without digits and punctuation, with
  // single spaces.
  EXPECT_EQ(WhisperModelStore::phantomKey("  Thank   YOU, 2x!"), "thank you x");
  // Pins the size of the list, so adding or removing a phrase has to be done here as well.
  EXPECT_EQ(WhisperModelStore::phantomPhrases().size(), 15u);
}

// A language given by the caller wins and is put in lower case; an empty one counts as none.
// Otherwise the part of the locale before "_" or "-" is used, so "pt-br" gives "pt". A locale that
// names no language, such as "C", "POSIX" or an empty one, gives English.
TEST(WhisperModelStore, WhisperLanguage) {
  struct Case {
    std::optional<std::string> language;
    std::string locale, expected;
  } cases[] = {
      {"EN", "fr_FR", "en"},         {std::nullopt, "fr_FR", "fr"}, {"", "de_DE", "de"},
      {std::nullopt, "C", "en"},     {std::nullopt, "", "en"},      {std::nullopt, "POSIX", "en"},
      {std::nullopt, "pt-br", "pt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WhisperModelStore::whisperLanguage(c.language, SpeechLocale{c.locale}), c.expected)
        << c.locale;
}

TEST(WhisperModelStore, DecodingOptionsAreOneFixedSet) {
  // The language and the prompt tokens are the two values that come from the caller; the rest does
  // not depend on the take.
  auto o = WhisperModelStore::decodingOptions("fr", {1, 2});
  EXPECT_FALSE(o.verbose);
  EXPECT_EQ(o.task, WhisperDecodingOptions::Task::transcribe);
  EXPECT_EQ(o.language, "fr");
  EXPECT_EQ(o.temperature, 0.0f);
  EXPECT_FLOAT_EQ(o.temperatureIncrementOnFallback, 0.2f);
  EXPECT_EQ(o.temperatureFallbackCount, 2);
  EXPECT_FALSE(o.detectLanguage);
  EXPECT_TRUE(o.skipSpecialTokens);
  EXPECT_FALSE(o.withoutTimestamps);
  EXPECT_FALSE(o.wordTimestamps);
  EXPECT_FALSE(o.maxInitialTimestamp);
  EXPECT_EQ(o.promptTokens, (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(o.suppressBlank);
  // The three thresholds must hold a value, as they are dereferenced here, while
  // maxInitialTimestamp and concurrentWorkerCount are expected to be empty.
  EXPECT_FLOAT_EQ(*o.compressionRatioThreshold, 2.4f);
  EXPECT_FLOAT_EQ(*o.logProbThreshold, -1.0f);
  EXPECT_FLOAT_EQ(*o.noSpeechThreshold, 0.6f);
  EXPECT_FALSE(o.concurrentWorkerCount);
}

TEST(WhisperModelStore, TheInFlightCountFallsOnEveryExit) {
  StoreBench bench(/*realWorker=*/true);
  bench.makeReady();
  bench.kit->hold();
  std::optional<Outcome<std::string>> result;
  bench.store->transcribeSamples(toneInSilence(1, 0, 1), "en", Cancellable{},
                                 [&](Outcome<std::string> o) { result = o; });
  // Counted within the call, before the recogniser is known to have been reached; that is waited
  // for only below.
  EXPECT_EQ(bench.store->transcriptionsInFlight(), 1);
  EXPECT_FALSE(bench.store->isReady()); // busy
  ASSERT_TRUE(bench.kit->waitForCalls(1));
  bench.kit->release();
  ASSERT_TRUE(pumpUntil(bench.clock, [&] { return result.has_value(); }));
  EXPECT_EQ(bench.store->transcriptionsInFlight(), 0);
  EXPECT_TRUE(bench.store->isReady());

  // A recogniser failure is passed on unchanged, and the count falls all the same.
  bench.kit->script([](const ScriptedWhisperRecognizer::Call&) -> std::vector<WhisperResult> {
    // Thrown on the worker, it has to come back as a failed outcome with its own type, not as one
    // of the store's errors.
    throw WhisperRecognizerError(WhisperRecognizerError::Code::transcription, "boom");
  });
  auto failed = bench.transcribe(toneInSilence(1, 0, 1));
  EXPECT_TRUE(failed.failedWith<WhisperRecognizerError>());
  EXPECT_EQ(bench.store->transcriptionsInFlight(), 0);
  EXPECT_EQ(bench.store->phase(), Phase::ready()); // no failure changes the phase
}

TEST(WhisperModelStore, WarmUpAtKeyDown) {
  StoreBench bench(/*realWorker=*/true);
  std::vector<std::string> lines;
  // The sink writes to a local vector, so it must be taken out again before that vector goes.
  Log::setSink([&](const std::string& line) { lines.push_back(line); });
  EXPECT_FALSE(bench.store->warmUpOnKeyDown()); // no model
  bench.makeReady();
  EXPECT_FALSE(bench.store->warmUpOnKeyDown()); // no pass has ended yet
  WallTime passEnded = bench.clock.wallNow();
  bench.store->warmth().noteLastPassEnded(passEnded);
  // A warm-up needs 120 seconds without a pass: at 119 it is refused, one second later it starts.
  bench.clock.advanceSeconds(119);
  EXPECT_FALSE(bench.store->warmUpOnKeyDown());
  bench.clock.advanceSeconds(1);
  // Keeps the warm-up running, so that the second key-down finds it under way.
  bench.kit->hold();
  EXPECT_TRUE(bench.store->warmUpOnKeyDown());
  ASSERT_TRUE(pumpUntil(bench.clock, [&] { return bench.kit->calls().size() == 1; }));
  EXPECT_FALSE(bench.store->warmUpOnKeyDown()); // one runs already
  EXPECT_TRUE(bench.store->warmth().running());
  EXPECT_EQ(bench.store->transcriptionsInFlight(), 0); // not counted
  auto call = bench.kit->calls()[0];
  EXPECT_EQ(call.user, WhisperUser::warmUp);
  // Three seconds of silence at 16 kHz. An ordinary transcription would refuse them as empty, so
  // the warm-up must go round that check.
  EXPECT_EQ(call.samples, std::vector<float>(48000, 0.0f)); // not trimmed
  EXPECT_EQ(call.options.language, "en");
  EXPECT_TRUE(call.options.promptTokens.empty());
  // Time moves while the pass is held, so the time noted below can only be that of its end, not of
  // its start.
  bench.clock.advanceSeconds(5);
  bench.kit->release();
  ASSERT_TRUE(pumpUntil(bench.clock, [&] { return !bench.store->warmth().running(); }));
  EXPECT_EQ(bench.store->warmth().lastPassEndedAt(), bench.clock.wallNow());
  EXPECT_EQ(bench.store->phase(), Phase::ready());
  Log::setSink({});
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().starts_with("[Whisper] keydown warm-up took ")) << lines.back();
  EXPECT_TRUE(lines.back().ends_with(" ms")) << lines.back();

  // A busy store starts none.
  bench.clock.advanceSeconds(200);
  bench.kit->hold();
  bench.store->transcribeSamples(toneInSilence(1, 0, 1), "en", Cancellable{}, [](auto) {});
  EXPECT_FALSE(bench.store->warmUpOnKeyDown());
  bench.kit->release();
  ASSERT_TRUE(pumpUntil(bench.clock, [&] { return bench.store->isReady(); }));
}

TEST(WhisperWarmUp, TheLastPassOnlyMovesForward) {
  ManualClock clock;
  auto warmUp = WhisperWarmUp::make(clock, clock);
  WallTime t = clock.wallNow();
  warmUp->noteLastPassEnded(t);
  // An earlier end that is reported late must not make the model look idle for longer than it was.
  warmUp->noteLastPassEnded(t - std::chrono::seconds(30));
  EXPECT_EQ(warmUp->lastPassEndedAt(), t);
  warmUp->noteLastPassEnded(t + std::chrono::seconds(30));
  EXPECT_EQ(warmUp->lastPassEndedAt(), t + std::chrono::seconds(30));
  // A clock that went back counts as no idle time at all.
  clock.setWallNow(t);
  EXPECT_FALSE(warmUp->startIfIdle(true, [](std::function<void()> done) { done(); }));
  EXPECT_FALSE(warmUp->startIfIdle(false, [](std::function<void()> done) { done(); }));
}

TEST(WhisperModelStore, PreparationDownloadsWhatIsMissingThenLoads) {
  StoreBench bench;
  WhisperModelDownload::Progress progress;
  WhisperModelDownload::Done done;
  int downloads = 0;
  // Keeps the callbacks and does nothing else: the test itself plays the download and decides when
  // progress and the end arrive.
  bench.download = [&](const WhisperModelDisk&, auto p, auto d) {
    ++downloads;
    progress = p;
    done = d;
  };
  std::vector<Phase> phases;
  bench.store->observePhase([&](const Phase& p) { phases.push_back(p); });
  bench.store->prepare();
  bench.store->prepare(); // one at a time
  EXPECT_EQ(downloads, 1);
  EXPECT_TRUE(bench.store->preparation().isRunning());
  // The second prepare() joined the running preparation, so the generation is still 1.
  EXPECT_EQ(bench.store->preparation().generation(), 1);
  // Reports less than 0.25 seconds apart are dropped: 0.1 goes out, 0.2 follows at once and is
  // lost, 0.5 comes after the interval. 1.0 passes straight after it because it is the end.
  progress(0.1);
  progress(0.2); // within the interval: not published
  bench.clock.runPending();
  bench.clock.advanceSeconds(0.25);
  progress(0.5);
  progress(1.0); // the end always is
  bench.clock.runPending();
  bench.writeCompleteModel();
  done(std::nullopt);
  bench.clock.runPending();
  EXPECT_EQ(phases, (std::vector<Phase>{Phase::downloading(0), Phase::downloading(0.1),
                                        Phase::downloading(0.5), Phase::downloading(1.0),
                                        Phase::loading(), Phase::ready()}));
  EXPECT_FALSE(bench.store->preparation().isRunning());
  EXPECT_TRUE(bench.store->preparation().lastTask()->isDone());
  EXPECT_EQ(bench.store->kit(), bench.kit);
  // The final pass's decoding state is made with the load, not after the first key-up.
  EXPECT_EQ(bench.kit->prepared(), std::vector<WhisperUser>{WhisperUser::finalPass});
}

// A marker left behind when its model file went (removed by hand, a cleaned folder) would keep
// the basic recogniser for good: the model is downloaded again, as at the first start.
TEST(WhisperModelStore, AMarkerWhoseFileWentIsNotTrusted) {
  StoreBench bench;
  bench.writeCompleteModel();
  // Leaves the marker alone on disk, the state this test is about.
  std::filesystem::remove(bench.modelDisk.modelFile());
  WhisperModelDownload::Done done;
  int downloads = 0;
  bench.download = [&](const WhisperModelDisk&, auto, auto d) {
    ++downloads;
    done = d;
  };
  bench.store->prepare();
  bench.clock.runPending();
  ASSERT_EQ(downloads, 1);
  // The missing file was noticed before a load was tried, so the store does not pass through a
  // failed load first.
  EXPECT_EQ(bench.loads, 0);
  bench.writeCompleteModel();
  done(std::nullopt);
  bench.clock.runPending();
  EXPECT_EQ(bench.loads, 1);
  EXPECT_TRUE(bench.store->isReady());
}

TEST(WhisperModelStore, AFinalPassStateThatCannotBeMadeAtLoadLeavesTheModelReady) {
  StoreBench bench;
  // Set before the load, which is when the state is made. The failure stays without effect on the
  // phase, and the first transcription still works.
  bench.kit->prepareFails = true;
  bench.makeReady();
  EXPECT_EQ(bench.store->kit(), bench.kit);
  bench.kit->replyAlways({"hello there"});
  auto text = bench.transcribe(toneInSilence(1, 0, 1));
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(text.value(), "hello there");
}

TEST(WhisperModelStore, AFailedDownloadIsTriedAgainLaterAFailedLoadIsNot) {
  for (auto failure : {WhisperModelFailure::download, WhisperModelFailure::diskFull}) {
    StoreBench bench;
    int downloads = 0;
    bench.download = [&](const WhisperModelDisk&, auto, auto done) {
      ++downloads;
      // Reports the failure before the download call has even returned, which the store has to
      // cope with.
      done(failure);
    };
    bench.store->prepare();
    bench.clock.runPending();
    EXPECT_EQ(bench.store->phase(), Phase::failed(failure));
    EXPECT_EQ(bench.loads, 0);
    // The retry comes 600 seconds after the failure: nothing at 599, a second download one second
    // later, without another prepare().
    bench.clock.advanceSeconds(599);
    EXPECT_EQ(downloads, 1);
    bench.clock.advanceSeconds(1);
    EXPECT_EQ(downloads, 2);
  }
  StoreBench bench;
  bench.writeCompleteModel();
  bench.loadFails = true;
  bench.store->prepare();
  bench.clock.runPending();
  EXPECT_EQ(bench.store->phase(), Phase::failed(WhisperModelFailure::load));
  EXPECT_FALSE(bench.store->kit());
  // Six times the retry interval for downloads, and still a single load.
  bench.clock.advanceSeconds(3600);
  EXPECT_EQ(bench.loads, 1);
}
