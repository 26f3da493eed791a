/*
 * Checks how the manager turns a take into text: from the file, from the recognition run during
 * capture, or from a live engine with the file as its fallback. File tests have no engine, Pill
 * and Window tests let one answer or fail after key-up, and Live tests cover its life, hints and
 * preview. A test that races an engine prepares it first, which creates it, then sets the captured
 * seconds, starts the take and answers the finish. Exact log lines are compared, so rewording the
 * log breaks tests here.
 */
#include "app/dictation/take/tests/TakeTestSupport.h"
#include "app/dictation/transcription/DictationTimeline.h"
#include "app/dictation/transcription/OnDeviceStreamingError.h"
#include "app/dictation/transcription/WhisperFinalPassError.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::ManagerBench;
// The bench's wall time of 1'765'000'000 s after the epoch, in UTC. The clock stands still unless
// a test advances it, hence the took=0ms in most expected lines.
const std::string T = "2025-12-06T05:46:40Z";
// The stamp is cut to whole seconds, not rounded: 40 s plus 1.59 or 1.6 s both print as 41.
const std::string T1 = "2025-12-06T05:46:41Z"; // after the race's 1.6 s

Outcome<std::string> failure(WhisperFinalPassError e) {
  return Outcome<std::string>::failure(e);
}

TEST(TranscriptionManagerFile, PillWithoutAnEngineTranscribesTheFileAndWritesLineA) {
  // No engine exists although the bench would make one, because nothing prepares live
  // transcription before the take.
  ManagerBench b;
  b.manager->setLiveTranscript("preview");
  b.transcribe(DictationSurface::pill, /*skipTidy=*/false);
  ASSERT_TRUE(b.fileAnswers(" hello world "));
  ASSERT_TRUE(b.finished());
  ASSERT_TRUE(b.result->ok());
  TranscriptionResult expected;
  expected.transcript = "hello world";
  // Compares the whole result, so an enhanced text or a title on the pill would fail here too. The
  // spaces around the recogniser's answer must be gone.
  EXPECT_EQ(b.result->value(), expected);
  // The preview set before the take has to be cleared by the time the result is there.
  EXPECT_EQ(b.manager->liveTranscript(), "");
  EXPECT_TRUE(b.voice.tidied.empty()); // never on the pill
  EXPECT_EQ(b.lines(), std::vector<std::string>{
                           T + " transcribe path=ondevice-file surface=pill took=0ms audio=0s "
                               "bytes=4800 engine=legacySpeechRecognizer enhanced=false"});
  // The file's hints: the stored custom words (the product name at least), then the take's.
  EXPECT_EQ(b.speechSystem.recognizer->tasks()[0].options.contextualStrings,
            std::vector<std::string>{"Orvindle"});
}

// Without an engine the take's audio is recognised as it is captured; at key-up that
// recognition ends and its text stands for the file's, which is read only when it gives none.
TEST(TranscriptionManagerFile, TheTakeRecognisedAsCapturedIsFinishedInsteadOfReadingTheFile) {
  // Text from the capture settles the take without the file; an empty answer makes the manager
  // start a second task for it.
  for (const std::string captured : {"  hello captured ", ""}) {
    ManagerBench b;
    b.makesEngines = false;
    b.manager->prepareLiveTranscription(DictationSurface::pill);
    ASSERT_EQ(b.speechSystem.recognizer->tasks().size(), 1u);
    auto take = b.speechSystem.recognizer->tasks()[0];
    std::vector<SpeechAudioBufferRequest::Chunk> fed;
    // Chunks without samples are left out, so `fed` counts only audio.
    take.request->attach([&](SpeechAudioBufferRequest::Chunk chunk, bool) {
      if (!chunk.samples.empty())
        fed.push_back(std::move(chunk));
    });
    // Samples are 16-bit, low byte first: 00 40 is 0x4000 = 16384, and 16384 / 32768 = 0.5; 00 C0
    // is 0xC000 = -16384, which gives -0.5.
    b.recorder.onPCM({0x00, 0x40, 0x00, 0xC0}); // two samples: +0.5, -0.5
    ASSERT_EQ(fed.size(), 1u);
    EXPECT_EQ(fed[0].samples, (std::vector<float>{0.5f, -0.5f}));
    EXPECT_EQ(fed[0].sampleRate, AudioRecorderService::recordingSettings().sampleRate);
    b.transcribe(DictationSurface::pill);
    b.clock.runPending();
    // Key-up has to end the request and take the tap off the recorder before the recogniser gives
    // its final text.
    EXPECT_TRUE(take.request->hasEnded());
    EXPECT_FALSE(b.recorder.onPCM);
    take.handler(SpeechRecognitionResult{captured, {}, true}, std::nullopt);
    if (captured.empty())
      ASSERT_TRUE(b.fileAnswers("from the file"));
    ASSERT_TRUE(b.finished());
    ASSERT_TRUE(b.result->ok());
    EXPECT_EQ(b.result->value().transcript, captured.empty() ? "from the file" : "hello captured");
    // One task is the capture's own; the second, for the file, appears only when the first gave no
    // text.
    EXPECT_EQ(b.speechSystem.recognizer->tasks().size(), captured.empty() ? 2u : 1u);
    // The line is the same in both cases: path=ondevice-file also stands for a take recognised
    // while it was captured.
    EXPECT_EQ(b.lines(),
              std::vector<std::string>{T + " transcribe path=ondevice-file surface=pill took=0ms "
                                           "audio=0s bytes=4800 engine=legacySpeechRecognizer "
                                           "enhanced=false"});
  }
}

TEST(TranscriptionManagerFile, WindowTidyStepAndItsFailure) {
  struct Row {
    bool skipTidy;
    std::optional<EnhancementResponse> reply;
    std::string enhanced;
  };
  // The rows are a tidy step that succeeds, one that fails and one that is skipped. The raw
  // transcript must come through in all three; only the first adds an enhanced text and a title.
  for (const Row& row : {Row{false, EnhancementResponse{"Hello, world.", "Greeting"}, "true"},
                         Row{false, std::nullopt, "false"}, Row{true, std::nullopt, "false"}}) {
    ManagerBench b;
    b.voice.reply = row.reply;
    b.manager->setTakeKeywords({"kubectl"});
    b.transcribe(DictationSurface::window, row.skipTidy);
    ASSERT_TRUE(b.fileAnswers("hello world"));
    ASSERT_TRUE(b.finished());
    const auto& r = b.result->value();
    EXPECT_EQ(r.transcript, "hello world");
    EXPECT_EQ(r.enhancedText,
              row.reply ? std::optional<std::string>("Hello, world.") : std::nullopt);
    EXPECT_EQ(r.title, row.reply ? row.reply->title : std::nullopt);
    // A failing step was still asked once; only skipTidy keeps the text service out of it.
    EXPECT_EQ(b.voice.tidied.size(), row.skipTidy ? 0u : 1u);
    auto lines = b.lines();
    // Uses the last line because a failed tidy step logs its own line before the take's.
    EXPECT_EQ(lines.back(), T +
                                " transcribe path=ondevice-file surface=window took=0ms audio=0s "
                                "bytes=4800 engine=legacySpeechRecognizer enhanced=" +
                                row.enhanced);
    if (!row.skipTidy && !row.reply) {
      EXPECT_EQ(lines.front(), T + " cleanup-failed error=runtime_error");
    }
    // The take's keywords follow the stored custom words, and both reach the file task as hints.
    EXPECT_EQ(b.speechSystem.recognizer->tasks()[0].options.contextualStrings,
              (std::vector<std::string>{"Orvindle", "kubectl"}));
  }
}

TEST(TranscriptionManagerFile, APocketTypeSendsOneEnhancementRequest) {
  ManagerBench b;
  b.voice.reply = EnhancementResponse{"Dear Ann,", std::nullopt};
  b.settings.set("userName", std::string("Ann Lee"));
  // The last two words differ only in case. The request below carries them once, in the spelling
  // that came first, joined by a comma without a space.
  b.settings.set("customDictionary", std::vector<std::string>{"Orvindle", "Zed", "zed"});
  b.transcribe(DictationSurface::window, false, PocketType::email);
  ASSERT_TRUE(b.fileAnswers("dear ann"));
  ASSERT_TRUE(b.finished());
  ASSERT_EQ(b.voice.enhanced.size(), 1u);
  const EnhanceRequest& request = b.voice.enhanced[0];
  EXPECT_EQ(request.text, "dear ann");
  EXPECT_EQ(request.pocketType, "email");
  // No industry was stored, so this is the value sent by default.
  EXPECT_EQ(request.industry, "everyday");
  EXPECT_EQ(request.userName, "Ann Lee");
  EXPECT_EQ(request.customDictionary, "Orvindle,Zed");
  EXPECT_FALSE(request.customPrompt);
  EXPECT_FALSE(request.cleanupOnly);
  EXPECT_TRUE(request.writingStyle && !request.writingStyle->empty());
  // A pocket type replaces the tidy step: the one enhancement request is the only call the text
  // service gets.
  EXPECT_TRUE(b.voice.tidied.empty());
}

TEST(TranscriptionManagerFile, AFileFailureFailsTheTakeWithoutLineA) {
  ManagerBench b;
  // With the file gone the take fails by itself, so no recogniser answer is played before waiting
  // for the result.
  std::filesystem::remove(b.take);
  b.transcribe(DictationSurface::pill);
  ASSERT_TRUE(b.finished());
  EXPECT_TRUE(b.result->failedWith<TranscriptionError>());
  EXPECT_TRUE(b.lines().empty());
}

// The pill's race at key-up: one row per way it can end.
TEST(TranscriptionManagerPill, RaceOutcomes) {
  struct Row {
    std::string name;
    // Runs after key-up, when the engine has been asked to finish but has not answered.
    std::function<void(ManagerBench&)> play;
    std::optional<std::string> transcript; // a result without the file
    std::optional<std::string> fallback;   // the recorded reason, and the file path
  };
  // Two rows look alike but end differently: the engine's `empty` error means silence and gives an
  // empty result without the file, while a successful answer of blanks counts as no answer and
  // falls back to the file.
  std::vector<Row> rows = {
      {"text",
       [](ManagerBench& b) {
         // The expected text loses the outer spaces and also the closing "Thank you.".
         b.engine().answerFinish(Outcome<std::string>::success("  Hello there.  Thank you. "));
       },
       "Hello there.", std::nullopt},
      {"overflow",
       [](ManagerBench& b) { b.engine().answerFinish(failure(WhisperFinalPassError::overflow)); },
       std::nullopt, "ondevice-whisper-overflow"},
      {"silent",
       [](ManagerBench& b) { b.engine().answerFinish(failure(WhisperFinalPassError::empty)); }, "",
       std::nullopt},
      {"blank",
       [](ManagerBench& b) { b.engine().answerFinish(Outcome<std::string>::success(" \n ")); },
       std::nullopt, "ondevice-empty"},
      {"slow", [](ManagerBench& b) { b.clock.advanceSeconds(1.5 + 0.025 * 4.0); }, std::nullopt,
       "ondevice-slow"},
      {"cancelled", [](ManagerBench& b) { b.cancelTake(); }, std::nullopt, "ondevice-cancelled"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ManagerBench b;
    b.manager->prepareLiveTranscription(DictationSurface::pill);
    b.engine().capture(4.0);
    b.transcribe(DictationSurface::pill);
    EXPECT_FALSE(b.manager->hasLiveEngine()); // taken at once
    EXPECT_EQ(b.engine().finishes, 1);
    if (row.name != "slow") {
      // The limit is 1.5 s plus 0.025 s for each captured second, so 4 s give 1.6 s. Stopping 10
      // ms short shows that the manager is still waiting; the row's event then comes at 1.59 s.
      b.clock.advanceSeconds(1.5 + 0.025 * 4.0 - 0.01);
      EXPECT_FALSE(b.result);
    }
    row.play(b);
    if (row.fallback) {
      ASSERT_TRUE(b.fileAnswers("from the file"));
    }
    ASSERT_TRUE(b.finished());
    ASSERT_TRUE(b.result->ok());
    EXPECT_EQ(b.result->value().transcript, row.transcript.value_or("from the file"));
    // The engine is cancelled once however the race ends, also after it delivered its text.
    EXPECT_EQ(b.engine().cancels, 1);
    EXPECT_EQ(b.manager->liveFallback(), row.fallback);
    auto lines = b.lines();
    if (row.fallback) {
      ASSERT_EQ(lines.size(), 2u);
      // The engine's failure is logged first, then the file's own line. Only the slow row runs the
      // full 1600 ms; the others fail at 1590 ms.
      EXPECT_EQ(lines[0], T1 + " transcribe path=ondevice-failed took=" +
                              (row.name == "slow" ? "1600" : "1590") +
                              "ms audio=0s bytes=4800 engine=analyzer+whisper model=base "
                              "captured=4.00s fallback=" +
                              *row.fallback);
      EXPECT_NE(lines[1].find(" surface=pill "), std::string::npos);
      EXPECT_NE(lines[1].find(" fallback=" + *row.fallback), std::string::npos);
    } else {
      // When the engine settles the take, no line is written here and the system recogniser is
      // never asked.
      EXPECT_TRUE(lines.empty());
      EXPECT_TRUE(b.speechSystem.recognizer->tasks().empty());
    }
    if (row.name == "slow") {
      // Running out of time also has to cancel the finish that is still pending.
      EXPECT_EQ(b.engine().finishCancels, 1);
    }
  }
}

TEST(TranscriptionManagerPill, UnderTheFloorGivesAnEmptyTextAndArmsTheTimeline) {
  ManagerBench b;
  auto timeline = DictationTimeline::create({b.clock, b.clock, b.log});
  DictationTimeline::setCurrent(timeline);
  b.manager->prepareLiveTranscription(DictationSurface::pill);
  // 0.34 s lies under the floor, so the engine is cancelled without being asked to finish, and the
  // pill gets an empty text instead of reading the file.
  b.engine().capture(0.34);
  b.transcribe(DictationSurface::pill);
  ASSERT_TRUE(b.finished());
  EXPECT_EQ(b.result->value(), TranscriptionResult{});
  EXPECT_EQ(b.engine().finishes, 0);
  EXPECT_EQ(b.engine().cancels, 1);
  b.clock.advanceSeconds(1.0); // the timeline writes its summary a second after arming
  auto lines = b.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("path=ondevice"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("race=floor"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("engine=analyzer+whisper model=base"), std::string::npos) << lines[0];
  // The current timeline is set through a static call and was created on this bench's clock and
  // log, so it is cleared before the bench goes away.
  DictationTimeline::setCurrent(nullptr);
}

TEST(TranscriptionManagerWindow, EngineTextFailureEmptyAndFloorWithLinesBAndC) {
  struct Row {
    std::string name;
    double captured;
    std::optional<Outcome<std::string>> answer; // none: never asked (the floor)
    std::string line;
    std::optional<std::string> fallback;
  };
  // `head` and `mid` hold what the four lines share. took stays 0ms because the engine answers
  // without the clock being advanced.
  std::string head = T + " transcribe path=";
  std::string mid = " surface=window took=0ms audio=0s bytes=4800 engine=analyzer+whisper "
                    "model=base ";
  // On the window a take under the floor still goes to the file, unlike on the pill. Its line
  // gives the captured seconds but no fallback, since the engine was never asked.
  for (const Row& row : {
           Row{"text", 2.0, Outcome<std::string>::success("Ship it."),
               head + "ondevice" + mid + "race=local enhanced=false", std::nullopt},
           Row{"failure", 2.0, failure(WhisperFinalPassError::timedOut),
               head + "ondevice-failed" + mid + "captured=2.00s fallback=ondevice-whisper-timeout",
               "ondevice-whisper-timeout"},
           Row{"empty", 2.0, Outcome<std::string>::success("  "),
               head + "ondevice-failed" + mid + "captured=2.00s fallback=ondevice-empty",
               "ondevice-empty"},
           Row{"floor", 0.2, std::nullopt, head + "ondevice-failed" + mid + "captured=0.20s",
               std::nullopt},
       }) {
    SCOPED_TRACE(row.name);
    ManagerBench b;
    b.manager->prepareLiveTranscription(DictationSurface::window);
    b.engine().capture(row.captured);
    b.transcribe(DictationSurface::window, /*skipTidy=*/false);
    // Comes after transcribe, which is what asks the engine to finish.
    if (row.answer)
      b.engine().answerFinish(*row.answer);
    bool usedFile = row.name != "text";
    if (usedFile) {
      ASSERT_TRUE(b.fileAnswers("file text"));
    }
    ASSERT_TRUE(b.finished());
    EXPECT_EQ(b.result->value().transcript, usedFile ? "file text" : "Ship it.");
    EXPECT_EQ(b.engine().cancels, 1);
    EXPECT_EQ(b.manager->liveFallback(), row.fallback);
    auto lines = b.lines();
    ASSERT_GE(lines.size(), 1u);
    // The bench's text service has no reply, so the tidy step fails and logs a line too. The
    // engine's success line comes after it, at the end; an engine failure is logged before it, at
    // the front.
    EXPECT_EQ(lines[row.name == "text" ? lines.size() - 1 : 0], row.line);
  }
}

TEST(TranscriptionManagerLive, AFallbackOutlivesTakesUntilAKeyDownFindsNoEngine) {
  ManagerBench b;
  b.manager->prepareLiveTranscription(DictationSurface::pill);
  b.engine().capture(1.0);
  b.transcribe(DictationSurface::pill);
  b.engine().answerFinish(failure(WhisperFinalPassError::engine));
  ASSERT_TRUE(b.fileAnswers("one"));
  ASSERT_TRUE(b.finished());
  // The next take has no engine: its line still carries the reason.
  b.makesEngines = false;
  // No live engine is prepared or ensured between the takes, so the reason recorded by the first
  // one is still there.
  b.transcribe(DictationSurface::pill);
  ASSERT_TRUE(b.fileAnswers("two"));
  ASSERT_TRUE(b.finished());
  EXPECT_NE(b.lines().back().find(" fallback=ondevice-whisper-engine"), std::string::npos);
  b.manager->ensureLiveEngine(); // finds no engine: clears it
  EXPECT_FALSE(b.manager->liveFallback());
}

TEST(TranscriptionManagerLive, SurfaceKeepsOrReleasesTheEngine) {
  ManagerBench b;
  b.manager->prepareLiveTranscription(DictationSurface::pill);
  // Preparing again for the same surface keeps the engine; only the change to the window below
  // cancels it and makes a second one.
  b.manager->prepareLiveTranscription(DictationSurface::pill);
  ASSERT_EQ(b.engines.size(), 1u);
  EXPECT_EQ(b.engines[0]->cancels, 0);
  EXPECT_TRUE(b.recorder.onPCM);
  b.manager->prepareLiveTranscription(DictationSurface::window);
  ASSERT_EQ(b.engines.size(), 2u);
  EXPECT_EQ(b.engines[0]->cancels, 1);
  EXPECT_EQ(b.manager->realtimeSurface(), DictationSurface::window);
  // The recorder's tap feeds the engine.
  b.recorder.onPCM(std::vector<uint8_t>(480, 0));
  EXPECT_EQ(b.engines[1]->chunks(), 1);
  // Switched off: no engine; the tap feeds the system recogniser's recognition of the take.
  b.manager->releaseLiveEngine();
  b.settings.set("onDeviceTranscriptionEnabled", false);
  b.manager->prepareLiveTranscription(DictationSurface::pill);
  EXPECT_FALSE(b.manager->hasLiveEngine());
  ASSERT_TRUE(b.recorder.onPCM);
  ASSERT_EQ(b.speechSystem.recognizer->tasks().size(), 1u);
  auto take = b.speechSystem.recognizer->tasks()[0];
  // The take's own recognition only has to give a final text, so partial results are off.
  EXPECT_FALSE(take.options.shouldReportPartialResults);
  b.recorder.onPCM(std::vector<uint8_t>(480, 0));
  EXPECT_FALSE(*take.cancelled);
  // Before this the recognition is running and the tap is set; releasing must undo both although
  // there is no engine to release.
  b.manager->releaseLiveEngine(); // capture cancelled: the recognition goes with it
  EXPECT_TRUE(*take.cancelled);
  EXPECT_FALSE(b.recorder.onPCM);
  b.settings.set("onDeviceTranscriptionEnabled", std::string("no")); // not a flag: on
  b.manager->ensureLiveEngine();
  EXPECT_TRUE(b.manager->hasLiveEngine());
}

TEST(TranscriptionManagerLive, KeywordsPushTheWholeHintListOnlyToAnEngine) {
  ManagerBench b;
  b.settings.set("customDictionary", std::vector<std::string>{"Zed"});
  b.manager->setTakeKeywords({"alpha"});
  b.manager->prepareLiveTranscription(DictationSurface::pill);
  std::vector<std::string> expected = TranscriptionManager::builtInHints();
  ASSERT_EQ(expected.size(), 5u);
  EXPECT_EQ(expected[0], "Orvindle");
  // The stored words follow the five built-in hints, then the take's keyword. The product name now
  // stands in the list twice, as duplicates are not removed: eight entries in all.
  for (auto w : {"Orvindle", "Zed", "alpha"})
    expected.push_back(w);
  ASSERT_EQ(b.engine().starts.size(), 1u);
  EXPECT_EQ(b.engine().starts[0], expected);
  b.manager->setTakeKeywords({"gamma"}); // the list alone: the engine is not told
  EXPECT_TRUE(b.engine().keywordUpdates.empty());
  b.manager->updateTakeKeywords({"beta"});
  // New keywords replace the old ones at the end of the list; neither "alpha" nor "gamma" may
  // remain, and the engine gets the whole list again.
  expected.back() = "beta";
  ASSERT_EQ(b.engine().keywordUpdates.size(), 1u);
  EXPECT_EQ(b.engine().keywordUpdates[0], expected);
}

TEST(TranscriptionManagerLive, PreviewLeadsOnlyOnceDeferredAndFailsOverToTheSystem) {
  ManagerBench b;
  b.manager->prepareLiveTranscription(DictationSurface::pill);
  b.engine().partial("too early"); // the preview was not left to the engine yet
  EXPECT_EQ(b.manager->liveTranscript(), "");
  // With an engine present the preview is left to it, so no system task starts. From here on its
  // partial texts become the live transcript.
  b.manager->startLivePreview(Cancellable{});
  EXPECT_TRUE(b.manager->livePreviewDeferredForOnDevice());
  EXPECT_TRUE(b.speechSystem.recognizer->tasks().empty());
  b.engine().partial("hello wor");
  EXPECT_TRUE(b.manager->realtimeIsLeading());
  EXPECT_EQ(b.manager->liveTranscript(), "hello wor");
  // A failure of the live side records why and hands the preview to the system recogniser.
  b.engine().failure(std::make_exception_ptr(OnDeviceStreamingError::modelNotInstalled));
  EXPECT_EQ(b.manager->liveFallback(), "ondevice-model-missing");
  EXPECT_FALSE(b.manager->realtimeIsLeading());
  // The one task is the preview's: none was started while the engine was there.
  EXPECT_EQ(b.speechSystem.recognizer->tasks().size(), 1u);
}

TEST(TranscriptionManagerLive, TheSystemTextIsMirroredUnlessTheEngineLeads) {
  ManagerBench b;
  b.makesEngines = false;
  b.manager->startLivePreview(Cancellable{});
  ASSERT_EQ(b.speechSystem.recognizer->tasks().size(), 1u);
  auto task = b.speechSystem.recognizer->tasks()[0];
  task.handler(SpeechRecognitionResult{"hello", {}, false}, std::nullopt);
  // The recogniser's text reaches the manager through work queued on the clock, so it is not
  // visible before this.
  b.clock.runPending();
  EXPECT_EQ(b.manager->liveTranscript(), "hello");

  b.makesEngines = true;
  b.manager->prepareLiveTranscription(DictationSurface::pill);
  b.manager->startLivePreview(Cancellable{});
  b.engine().partial("from the engine");
  ASSERT_TRUE(b.manager->realtimeIsLeading());
  // While the engine leads, the system recogniser's text is dropped.
  b.speech.startLiveTranscription([](bool) {});
  auto tasks = b.speechSystem.recognizer->tasks();
  tasks.back().handler(SpeechRecognitionResult{"system text", {}, false}, std::nullopt);
  b.clock.runPending();
  // The service does hold the new text, which shows that the manager dropped it and not that it
  // never arrived.
  EXPECT_EQ(b.speech.liveTranscript(), "system text");
  EXPECT_EQ(b.manager->liveTranscript(), "from the engine");
}

TEST(TranscriptionManagerLive, WithoutAnEngineThePreviewIsTheSystemsUnlessTheTakeIsCancelled) {
  ManagerBench b;
  b.makesEngines = false;
  b.manager->prepareLiveTranscription(DictationSurface::pill);
  const auto& tasks = b.speechSystem.recognizer->tasks();
  ASSERT_EQ(tasks.size(), 1u); // the take's own recognition, fed from the recorder
  EXPECT_FALSE(tasks[0].options.shouldReportPartialResults);
  Cancellable take;
  take.cancel();
  bool done = false;
  b.manager->startLivePreview(take, [&] { done = true; });
  // A cancelled take still gets its completion called, during the call itself, but no preview task
  // is added.
  EXPECT_TRUE(done);
  EXPECT_EQ(b.speechSystem.recognizer->tasks().size(), 1u);
  b.manager->startLivePreview(Cancellable{});
  ASSERT_EQ(b.speechSystem.recognizer->tasks().size(), 2u);
  // The preview needs text while the user speaks, so its task asks for partial results, unlike the
  // take's own.
  EXPECT_TRUE(b.speechSystem.recognizer->tasks()[1].options.shouldReportPartialResults);
}

} // namespace
} // namespace orv
