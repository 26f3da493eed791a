// The recording flow's state machine on a manual clock: every transition, the maximum-duration
// signal in each state, the error texts, closing, the kept recording after a failed
// transcription, the copy confirmation and the calendar search.
#include "app/notes/recording/tests/RecordingFlowRig.h"

#include "app/backend/NetworkError.h"

#include <stdexcept>

namespace orv::test {
namespace {

// Each test starts with a new flow that has not appeared yet. Tests that go through several states
// replace the scripted recorder and call makeFlow() again, so that calls recorded for one state do
// not count for the next.
class RecordingFlowTest : public RecordingFlowRig {
protected:
  void SetUp() override { makeFlow(); }

  // Brings a new flow to `target` the ordinary way.
  void reach(Kind target) {
    // appear() only queues the start. The clock has to run the pending task before the scripted
    // recorder has a start to answer; the stop below needs the same step.
    flow->appear();
    clock.runPending();
    if (target == Kind::starting)
      return;
    if (target == Kind::error)
      return recorder->answerStart("Failed to start recording");
    recorder->answerStart();
    if (target == Kind::recording)
      return;
    flow->stopRecording();
    clock.runPending();
    // Later tests recognise this recording by its single byte 9 and its file name take-1.m4a.
    recorder->answerStop(Flow::RecordingResult{{9}, "take-1.m4a", -20});
    if (target == Kind::processing)
      return;
    transcriber->answer("hello there");
  }
};

TEST_F(RecordingFlowTest, ARecordingGoesFromStartingToDoneWithItsLogAndFile) {
  EXPECT_EQ(kind(), Kind::starting);
  flow->appear();
  EXPECT_TRUE(flow->appearAnimation());
  EXPECT_EQ(flow->recordingSource(),
            (NoteSourceContext{"Orvindle", "com.orvindle.mac", std::nullopt}));
  EXPECT_TRUE(recorder->calls.empty()); // the start runs as its own task
  clock.runPending();
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"start"}));
  EXPECT_EQ(transcriber->calls, (std::vector<std::string>{"prepare"}));
  EXPECT_EQ(kind(), Kind::starting);
  recorder->answerStart();
  EXPECT_EQ(kind(), Kind::recording);

  // The polling tick copies the recorder's time and level, 30 times a second.
  recorder->time = 3;
  recorder->level = 0.5f;
  // The extra millisecond takes the clock safely past the tick at one thirtieth of a second,
  // whatever the rounding.
  clock.advanceSeconds(1.0 / 30 + 0.001);
  EXPECT_EQ(flow->displayedTime(), 3);
  EXPECT_FLOAT_EQ(flow->displayedLevel(), 0.5f);
  transcriber->setLive("hello");
  EXPECT_EQ(flow->liveTranscript(), "hello");

  // The clock is not advanced after this, yet the pending duration and the log must say 12 and not
  // the 3 displayed last: the stop takes the recorder's own time.
  recorder->time = 12;
  flow->stopRecording();
  clock.runPending();
  recorder->answerStop(Flow::RecordingResult{{1, 2, 3}, "/tmp/rec/take-7.m4a", -3});
  EXPECT_EQ(kind(), Kind::processing);
  EXPECT_FALSE(flow->transcriptionComplete());
  // Sound and duration are already held while the transcription runs, so a failure can still offer
  // them for a retry.
  EXPECT_EQ(flow->pendingAudioData(), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(flow->pendingAudioDuration(), 12);
  transcriber->answer("raw words", "Tidy words.", "A title");
  EXPECT_TRUE(flow->transcriptionComplete());
  EXPECT_EQ(flow->recordingState(), RecordingState::done("raw words", "Tidy words.", "A title"));
  // The editor takes the enhanced text when there is one, not the raw words.
  EXPECT_EQ(flow->editableText(), "Tidy words.");
  EXPECT_EQ(flow->editableTitle(), "A title");
  // The file goes only after the transcription has succeeded; a failed one still needs it.
  EXPECT_EQ(recorder->calls.back(), "delete take-7.m4a");
  // The order matters here: the live preview ends before the file is transcribed.
  EXPECT_EQ(transcriber->calls, (std::vector<std::string>{"prepare", "preview", "end preview",
                                                          "transcribe take-7.m4a"}));
  // The whole log is compared, so a line added anywhere in a successful run has to be added here
  // too. The file appears by its name without the folder.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "🎤 [Recording] Starting recording...",
                     "🎤 [Recording] Mic permission: true",
                     "🎤 [Recording] ✅ Recording started successfully",
                     "🛑 [Recording] Stopping recording...",
                     "🛑 [Recording] Recording time: 12.0s",
                     "🛑 [Recording] ✅ Got audio data: 3 bytes, file: take-7.m4a",
                 }));
}

TEST_F(RecordingFlowTest, TheMaximumDurationSignalStopsOnlyWhileRecording) {
  for (Kind state : {Kind::starting, Kind::recording, Kind::processing, Kind::done, Kind::error}) {
    SCOPED_TRACE(int(state));
    // New scripted parts for each state keep the comparison of calls below free of those from the
    // state before.
    recorder = std::make_shared<ScriptedFlowRecorder>();
    transcriber = std::make_shared<ScriptedFlowTranscriber>();
    makeFlow();
    reach(state);
    // Taken after the state is reached and before the signal, as copies, so that anything the
    // signal changes shows up as a difference.
    const auto before = recorder->calls;
    const RecordingState stateBefore = flow->recordingState();
    recorder->reachMaxDuration();
    clock.runPending();
    if (state == Kind::recording) {
      EXPECT_EQ(recorder->calls.back(), "stop"); // exactly as the stop button
      recorder->answerStop(Flow::RecordingResult{{5}, "long.m4a", -1});
      EXPECT_EQ(kind(), Kind::processing);
    } else {
      EXPECT_EQ(recorder->calls, before);
      EXPECT_EQ(flow->recordingState(), stateBefore);
    }
  }
}

TEST_F(RecordingFlowTest, FailuresOfStartAndStopShowTheirTextsAndTryAgainWaitsForTheFlow) {
  recorder->permission = false;
  flow->appear();
  clock.runPending();
  const std::string denied =
      "Microphone access is required to record audio. Please enable it in Settings > "
      "Privacy > Microphone.";
  // The recorder's text is shown unchanged as the error, and the log repeats it after its own
  // prefix.
  recorder->answerStart(denied);
  EXPECT_EQ(flow->recordingState(), RecordingState::error(denied));
  EXPECT_EQ(log[1], "🎤 [Recording] Mic permission: false");
  EXPECT_EQ(log.back(), "🎤 [Recording] ❌ Start failed: " + denied);

  // Try Again keeps the error face until the recorder answers.
  flow->startRecording();
  clock.runPending();
  EXPECT_EQ(flow->recordingState(), RecordingState::error(denied));
  recorder->answerStart();
  EXPECT_EQ(kind(), Kind::recording);

  flow->stopRecording();
  clock.runPending();
  // A stop answered without a result is an error of its own with a fixed text, and no
  // transcription state follows.
  recorder->answerStop(std::nullopt);
  EXPECT_EQ(flow->recordingState(), RecordingState::error("Failed to stop recording"));
  EXPECT_EQ(log.back(), "🛑 [Recording] ❌ stopRecording returned nil");
}

TEST_F(RecordingFlowTest, ErrorTexts) {
  struct Row {
    std::exception_ptr error;
    std::string text;
  };
  // Only the API error passes on its own message; the other network errors have fixed texts. The
  // text of an ordinary exception is not shown, and the thrown 42 shows that even a value not
  // derived from std::exception must be handled.
  const std::vector<Row> rows{
      {std::make_exception_ptr(NetworkError::noInternet()),
       "No internet connection. Please check your network and try again."},
      {std::make_exception_ptr(NetworkError::unauthorized()),
       "Please log in to continue recording."},
      {std::make_exception_ptr(NetworkError::decodingError("bad")),
       "Couldn't process the server response. Please try again."},
      {std::make_exception_ptr(NetworkError::apiError("Quota reached")), "Quota reached"},
      {std::make_exception_ptr(std::runtime_error("engine failed")),
       "Something went wrong. Please try again."},
      {std::make_exception_ptr(42), "Something went wrong. Please try again."},
  };
  for (const auto& row : rows)
    EXPECT_EQ(Flow::describeError(row.error), row.text);
}

TEST_F(RecordingFlowTest, AFailedTranscriptionKeepsItsFileForARetryUntilANewRecording) {
  reach(Kind::processing);
  // The error face must not cost the user the recording: the file, its bytes and the retry all
  // have to survive this failure.
  transcriber->answer(Outcome<TranscriptionResult>::failure(NetworkError::noInternet()));
  EXPECT_EQ(
      flow->recordingState(),
      RecordingState::error("No internet connection. Please check your network and try again."));
  EXPECT_EQ(log.back(), "📤 [Transcription] ❌ Error description: No internet connection. "
                        "Please check your network and try again.");
  EXPECT_NE(recorder->calls.back(), "delete take-1.m4a"); // kept
  EXPECT_EQ(flow->pendingAudioData(), (std::vector<uint8_t>{9}));
  ASSERT_TRUE(flow->canRetryTranscription());

  // Transcribed again from the kept file, without recording anything.
  flow->retryTranscription();
  // The state changes within the call, without the clock running, so the error face is gone at
  // once.
  EXPECT_EQ(kind(), Kind::processing);
  EXPECT_EQ(transcriber->calls.back(), "transcribe take-1.m4a");
  // A second failure keeps the file as well; its deletion is expected only with the new recording
  // below.
  transcriber->answer(Outcome<TranscriptionResult>::failure(std::runtime_error("again")));
  EXPECT_EQ(flow->recordingState(),
            RecordingState::error("Something went wrong. Please try again."));

  // "Try Again" makes a new recording: the kept file goes before the recorder starts.
  flow->startRecording();
  clock.runPending();
  // end()[-2] is the call before the last. Checking both places pins the order, deletion first and
  // then the start.
  EXPECT_EQ(recorder->calls.end()[-2], "delete take-1.m4a");
  EXPECT_EQ(recorder->calls.back(), "start");
  EXPECT_FALSE(flow->pendingAudioData());
  EXPECT_FALSE(flow->canRetryTranscription());
}

TEST_F(RecordingFlowTest, ARetriedTranscriptionEndsDoneAndDeletesItsFile) {
  reach(Kind::processing);
  transcriber->answer(Outcome<TranscriptionResult>::failure(std::runtime_error("busy")));
  // The retry goes through the same ending as a first attempt: the done state, then the file's
  // deletion.
  flow->retryTranscription();
  transcriber->answer("second time");
  EXPECT_EQ(flow->recordingState(),
            RecordingState::done("second time", std::nullopt, std::nullopt));
  EXPECT_EQ(recorder->calls.back(), "delete take-1.m4a");
}

TEST_F(RecordingFlowTest, ClosingTheErrorFaceDropsTheKeptRecording) {
  reach(Kind::processing);
  transcriber->answer(Outcome<TranscriptionResult>::failure(std::runtime_error("busy")));
  // Leaving the error face gives up the last chance of a retry, so the file goes now, and the
  // screen is dismissed exactly once.
  flow->closeFromErrorFace();
  EXPECT_EQ(recorder->calls.back(), "delete take-1.m4a");
  EXPECT_EQ(dismissed, 1);
}

TEST_F(RecordingFlowTest, ClosingCancelsTheRecorderExceptFromTheDoneFace) {
  for (Kind state : {Kind::starting, Kind::recording, Kind::processing, Kind::error, Kind::done}) {
    SCOPED_TRACE(int(state));
    recorder = std::make_shared<ScriptedFlowRecorder>();
    transcriber = std::make_shared<ScriptedFlowTranscriber>();
    makeFlow();
    // The counter belongs to the fixture and would otherwise add up over the five states.
    dismissed = 0;
    reach(state);
    flow->dismissFromBackdrop();
    EXPECT_EQ(dismissed, 1);
    // Exactly one cancel counts: a second one would make this false and fail the states that
    // expect a cancel.
    const bool cancelled =
        std::count(recorder->calls.begin(), recorder->calls.end(), "cancel") == 1;
    EXPECT_EQ(cancelled, state != Kind::done);
    if (state == Kind::done)
      EXPECT_TRUE(flow->pendingAudioData()); // kept, unsaved, nothing sent
    else
      EXPECT_FALSE(flow->pendingAudioData());
  }
  // Checked after the loop, so it holds for all five states together: no close sends a request or
  // saves a note.
  EXPECT_EQ(server.count(), 0u);
  EXPECT_TRUE(saved.empty());
}

// A close asks first exactly when it would lose recorded sound: a second or more while it
// records or is transcribed, a finished text; not before the recorder runs or under a second.
TEST_F(RecordingFlowTest, ACloseLosesARecordingOnceASecondOfItIsRecorded) {
  struct Case {
    const char* name;
    Kind state;
    double seconds;
    bool asks;
  };
  // The rows at 0.5 and 1 enclose the limit: one whole second is already enough to ask. The state
  // matters as well, since a recorder that has not started has nothing to lose.
  const std::vector<Case> cases = {
      {"starting", Kind::starting, 0, false},
      {"recording, nothing counted yet", Kind::recording, 0, false},
      {"recording, under a second", Kind::recording, 0.5, false},
      {"recording for a second", Kind::recording, 1, true},
      {"recording for minutes", Kind::recording, 125, true},
      {"transcribing a second", Kind::processing, 1, true},
      {"transcribing under a second", Kind::processing, 0, false},
      {"a failed start", Kind::error, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder = std::make_shared<ScriptedFlowRecorder>();
    transcriber = std::make_shared<ScriptedFlowTranscriber>();
    makeFlow();
    // Set before the state is reached, because stopping takes over the recorder's time as the
    // duration; set later, the processing rows would not see it.
    recorder->time = c.seconds;
    reach(c.state);
    // Makes sure the row really tests the state it names before its answer is judged.
    ASSERT_TRUE(flow->recordingState().is(c.state));
    EXPECT_EQ(flow->closeDiscardsRecording(), c.asks);
  }
}

TEST_F(RecordingFlowTest, ATranscriptionThatEndsAfterTheScreenClosedStillDeletesItsFile) {
  reach(Kind::processing);
  flow->cancelAndDismiss();
  // The flow is destroyed while its transcription is still open. The late answer must not depend
  // on the flow being alive, but it still has to delete the file, or the recording would stay on
  // disk.
  flow.reset();
  transcriber->answer("late");
  EXPECT_EQ(recorder->calls.back(), "delete take-1.m4a");
}

TEST_F(RecordingFlowTest, ReRecordingClearsEverythingOfTheLastRecordingFirst) {
  // Turned on before the transcription ends, since that is when the search starts; the event it
  // finds is one of the things the new recording has to clear.
  settings->set("calendarPluginEnabled", true);
  reach(Kind::done);
  clock.runPending();
  calendar->answer(Outcome<std::vector<ExtractedCalendarEvent>>::success({sampleEvent("Lunch")}));
  clock.runPending();
  ASSERT_EQ(flow->detectedEvents().size(), 1u);
  ASSERT_TRUE(flow->pendingAudioData());

  flow->restartRecording();
  // The face changes within the call, while the clearing is checked only once the queued work has
  // run and the recorder has been started.
  EXPECT_EQ(kind(), Kind::starting); // at once
  clock.runPending();
  EXPECT_TRUE(flow->detectedEvents().empty());
  EXPECT_TRUE(flow->preProcessedResults().empty());
  EXPECT_FALSE(flow->pendingAudioData());
  EXPECT_FALSE(flow->pendingAudioDuration());
  EXPECT_EQ(recorder->calls.back(), "start");
}

TEST_F(RecordingFlowTest, ALaterDoneValueDoesNotReloadTheEditor) {
  reach(Kind::done);
  flow->setEditableText("edited");
  // The state takes the new texts, but the editor is filled only on first reaching done; filling
  // it again would wipe out the user's edits.
  flow->applyTranscription({"other", "Other.", "T", std::nullopt, {}});
  EXPECT_EQ(flow->editableText(), "edited");
  EXPECT_EQ(flow->recordingState(), RecordingState::done("other", "Other.", "T"));
}

TEST_F(RecordingFlowTest, TheFinishedTextIsCopiedForTwoSecondsUnlessAutoCopyIsOff) {
  reach(Kind::done);
  EXPECT_EQ(pasteboard.writes, (std::vector<std::string>{"hello there"}));
  EXPECT_TRUE(flow->copiedToClipboard());
  // 1.99 s and 2.01 s enclose the two seconds from both sides without depending on the exact
  // instant.
  clock.advanceSeconds(1.99);
  EXPECT_TRUE(flow->copiedToClipboard());
  clock.advanceSeconds(0.02);
  EXPECT_FALSE(flow->copiedToClipboard());

  settings->set("autoCopyEnabled", false);
  recorder = std::make_shared<ScriptedFlowRecorder>();
  makeFlow();
  // Drops what the first flow copied, so that the empty list below speaks for the second flow
  // alone.
  pasteboard.writes.clear();
  reach(Kind::done);
  EXPECT_TRUE(pasteboard.writes.empty());
  EXPECT_FALSE(flow->copiedToClipboard());
}

TEST_F(RecordingFlowTest, CopyWritesTheMarkersAndARepeatDoesNotLengthenTheConfirmation) {
  settings->set("autoCopyEnabled", false);
  reach(Kind::done);
  flow->applyFormat(FormatAction::bold);
  flow->copyText();
  EXPECT_EQ(pasteboard.current, "**hello there**");
  // The copies come at 0 and 1.5 s. At 2.01 s the first reset has already cleared the
  // confirmation, and at 3.51 s the second reset, due at 3.5 s, finds nothing left to clear.
  clock.advanceSeconds(1.5);
  flow->copyText(); // its own reset comes later; the first one still ends at 2 s
  clock.advanceSeconds(0.51);
  EXPECT_FALSE(flow->copiedToClipboard());
  clock.advanceSeconds(1.5);
  EXPECT_FALSE(flow->copiedToClipboard());
}

TEST_F(RecordingFlowTest, SwitchingTexts) {
  struct Row {
    std::optional<std::string> enhanced;
    std::vector<std::string> afterEachSwitch;
  };
  // The editor starts with the enhanced text, so the first switch shows the raw one. Without
  // enhanced text both sides show the raw words, but the switch still changes sides.
  const std::vector<Row> rows{
      {"Tidy.", {"raw", "Tidy.", "raw"}},
      {std::nullopt, {"raw", "raw", "raw"}}, // Show Enhanced without enhanced text
  };
  for (const auto& row : rows) {
    recorder = std::make_shared<ScriptedFlowRecorder>();
    makeFlow();
    recordToDone("raw", row.enhanced);
    for (const auto& expected : row.afterEachSwitch) {
      flow->setEditableText("my edits"); // replaced either way
      flow->toggleOriginalTranscript();
      EXPECT_EQ(flow->editableText(), expected);
    }
    // Three switches from the enhanced side end on the original one, in the row without enhanced
    // text too.
    EXPECT_TRUE(flow->showOriginalTranscript());
  }
}

TEST_F(RecordingFlowTest, CalendarSearchRunsAfterTranscriptionOnlyWhenTheSettingIsOn) {
  reach(Kind::done);
  EXPECT_TRUE(calendar->searched.empty());
  EXPECT_FALSE(flow->isExtractingEvents());

  settings->set("calendarPluginEnabled", true);
  recorder = std::make_shared<ScriptedFlowRecorder>();
  makeFlow();
  recordToDone("lunch with Sam friday", "Lunch with Sam on Friday.");
  EXPECT_TRUE(flow->isExtractingEvents());
  // The search gets the raw transcript, not the enhanced text shown in the editor.
  EXPECT_EQ(calendar->searched, (std::vector<std::string>{"lunch with Sam friday"}));
  flow->calendarAction(); // a second click while it runs does nothing
  clock.runPending();
  EXPECT_EQ(calendar->searched.size(), 1u);
  calendar->answer(Outcome<std::vector<ExtractedCalendarEvent>>::success(
      {sampleEvent("Lunch"), sampleEvent("Call")}));
  clock.runPending();
  EXPECT_FALSE(flow->isExtractingEvents());
  EXPECT_EQ(flow->detectedEvents().size(), 2u);
  EXPECT_FALSE(flow->showCalendarSheet()); // the sheet waits for the next click
  flow->calendarAction();
  EXPECT_TRUE(flow->showCalendarSheet());
  flow->setShowCalendarSheet(false);
  // Closing the sheet keeps the events, so it can be opened again without another search.
  EXPECT_EQ(flow->detectedEvents().size(), 2u);
}

TEST_F(RecordingFlowTest, CalendarSearchEndsQuietlyWithoutAccessEventsOrAnAnswer) {
  settings->set("calendarPluginEnabled", true);
  // Access is missing and the request for it will be refused, so the search has to end before
  // anything is sent.
  calendar->access = false;
  calendar->grants = false;
  recordToDone("dentist tuesday");
  EXPECT_EQ(calendar->accessRequests, 1);
  EXPECT_TRUE(calendar->searched.empty()); // nothing sent
  EXPECT_FALSE(flow->isExtractingEvents());

  // Now the request succeeds, so the next action gets as far as searching. An empty answer ends it
  // like a refusal, with no events and no longer busy.
  calendar->grants = true;
  flow->calendarAction(); // searches the done transcript again
  clock.runPending();
  EXPECT_EQ(calendar->searched, (std::vector<std::string>{"dentist tuesday"}));
  calendar->answer(Outcome<std::vector<ExtractedCalendarEvent>>::success({}));
  clock.runPending();
  EXPECT_TRUE(flow->detectedEvents().empty());
  EXPECT_FALSE(flow->isExtractingEvents());

  flow->calendarAction();
  clock.runPending();
  calendar->answer(
      Outcome<std::vector<ExtractedCalendarEvent>>::failure(NetworkError::serverError(502)));
  clock.runPending();
  EXPECT_FALSE(flow->isExtractingEvents());
  EXPECT_TRUE(flow->detectedEvents().empty());
  // rfind() from position 0 tests for a prefix; the rest of the line, the error's own text, is
  // left open.
  EXPECT_EQ(log.back().rfind("Calendar extraction failed: ", 0), 0u) << log.back();
}

// The search the finished face starts on its own fails quietly; one the user asked for with the
// calendar action says why it could not run.
TEST_F(RecordingFlowTest, ACalendarSearchTheUserAskedForShowsItsFailure) {
  settings->set("calendarPluginEnabled", true);
  recordToDone("dentist tuesday");
  // The same kind of failure is used on both paths, so what decides whether it is shown is who
  // started the search.
  calendar->answer(
      Outcome<std::vector<ExtractedCalendarEvent>>::failure(NetworkError::serverError(502)));
  clock.runPending();
  EXPECT_FALSE(flow->actionFailure()); // the automatic search

  flow->calendarAction();
  clock.runPending();
  calendar->answer(Outcome<std::vector<ExtractedCalendarEvent>>::failure(
      std::runtime_error("the answer was no list of events")));
  clock.runPending();
  ASSERT_TRUE(flow->actionFailure());
  // Here the exception's own text is shown under the heading, unlike a failed transcription, where
  // such an exception gets the general sentence.
  EXPECT_EQ(*flow->actionFailure(),
            (Flow::ActionFailure{"Calendar search failed", "the answer was no list of events"}));
  flow->dismissActionFailure();
  EXPECT_FALSE(flow->actionFailure());

  // A refused access is reported too when the user asked for the search. The earlier failure was
  // dismissed first, so the one found below must be new.
  calendar->access = false;
  calendar->grants = false;
  flow->calendarAction();
  clock.runPending();
  ASSERT_TRUE(flow->actionFailure());
  EXPECT_EQ(flow->actionFailure()->heading, "Calendar search failed");
  EXPECT_FALSE(flow->isExtractingEvents());
}

} // namespace
} // namespace orv::test
