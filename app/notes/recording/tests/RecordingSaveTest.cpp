// Saving a finished recording against a recording HTTP server on 127.0.0.1: the body on the
// wire, the source and audio in the real notes cache, the note handed back, and every failure
// keeping the screen, its text and its audio.
#include "app/notes/recording/tests/RecordingFlowRig.h"

#include <nlohmann/json.hpp>

namespace orv::test {
namespace {

using nlohmann::json;

// The ids 77 and 5 are the ones the tests use to look up the cached source and audio. The reply is
// the same whatever was sent, so the sent title and text are checked on the request, not on the
// returned note.
const std::string kSavedNote =
    R"({"message":"Created","note":{"id":77,"user_id":5,"title":"Plans","transcript":"raw words",)"
    R"("enhanced_text":"Edited text.","created_at":"2026-12-17T21:00:00Z"}})";

class RecordingSaveTest : public RecordingFlowRig {
protected:
  void SetUp() override {
    user = User{};
    // The id equals the reply's user_id, so the audio of note 77 is expected under user 5.
    user->id = 5;
    makeFlow(PocketType::email);
  }
  // Turns the cache's callback into a return value. The callback writes to locals, so settle keeps
  // this call open until it has run. An empty result means that no audio was delivered.
  std::optional<std::string> cachedAudio(int64_t noteId, int64_t userId) {
    std::optional<std::string> bytes;
    bool done = false;
    cache->loadAudio(noteId, userId, [&](std::optional<std::string> b) {
      bytes = std::move(b);
      done = true;
    });
    settle([&] { return done; });
    return bytes;
  }
};

TEST_F(RecordingSaveTest, SavesTheEditedNoteThenItsSourceAndAudioThenHandsItBack) {
  server.replyAlways({201, kSavedNote});
  recordToDone("raw words", "Tidy words.", "Plans");
  // Replaces the transcription's title "Plans", so the request shows what a blank title falls back
  // to.
  flow->setEditableTitle("");
  flow->setEditableText("Edited text.");
  flow->save();
  // Waits for the note and not just the request, since the checks below also read what is cached
  // after the reply.
  ASSERT_TRUE(settle([&] { return !saved.empty(); }));

  ASSERT_EQ(server.count(), 1u);
  const auto request = server.requests()[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/functions/v1/orvindle-api/api/notes");
  EXPECT_EQ(request.header("authorization"), "Bearer tok-123");
  EXPECT_EQ(request.header("accept"), "application/json");
  EXPECT_EQ(request.header("content-type"), "application/json");
  const json body = json::parse(request.body);
  std::set<std::string> keys;
  for (auto& [key, value] : body.items())
    keys.insert(key);
  // The whole set is compared, so an additional field fails the test just as a missing one does.
  EXPECT_EQ(keys, (std::set<std::string>{"transcript", "title", "platform", "timezone",
                                         "enhanced_text", "workflow_type", "duration_seconds"}));
  EXPECT_EQ(body["transcript"], "raw words"); // as transcribed, never the edits
  EXPECT_EQ(body["title"], "raw words");      // a blank title: the transcript's first words
  EXPECT_EQ(body["enhanced_text"], "Edited text.");
  EXPECT_EQ(body["workflow_type"], "email");
  EXPECT_EQ(body["platform"], "linux");
  EXPECT_EQ(body["duration_seconds"], 42.0); // the stopped recording's time
  EXPECT_FALSE(body["timezone"].get<std::string>().empty());

  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].id, 77);
  EXPECT_EQ(saved[0].sourceApp, "Orvindle"); // the recording's source filled in
  EXPECT_EQ(saved[0].sourceBundleId, "com.orvindle.mac");
  // A note with ids but no source: the name found on it below can only come from the cache, not
  // from the note handed back.
  Note bare;
  bare.id = 77;
  bare.userId = 5;
  EXPECT_EQ(cache->applyingSources({bare})[0].sourceApp, "Orvindle");
  // The four bytes that recordToDone put into the stop's answer.
  EXPECT_EQ(cachedAudio(77, 5), std::string("\x01\x02\x03\x04", 4));
  EXPECT_EQ(dismissed, 0); // closing is the creator's, through the saved note
}

// A recording saved without a title is named by its first words, never left blank: the card and
// the note would show only the field's placeholder.
TEST_F(RecordingSaveTest, ABlankTitleIsSavedAsTheTranscriptsFirstSixWords) {
  struct Case {
    const char* transcript;
    const char* typed;
    const char* sent;
  };
  // The first transcript has seven words: the line break and the double space each become one
  // space, and "sharp" is dropped as the seventh. Its typed title " \n" counts as blank. Three
  // words are taken whole, and a title with visible text is sent unchanged.
  for (auto c :
       {Case{"lunch with Ann\ntomorrow  at noon sharp", " \n", "lunch with Ann tomorrow at noon"},
        Case{"three short words", "", "three short words"},
        Case{"three short words", "Kept as typed", "Kept as typed"}}) {
    SCOPED_TRACE(c.transcript);
    server.replyAlways({201, kSavedNote});
    // A new recorder before the new flow, so no calls or callbacks of the previous case carry
    // over.
    recorder = std::make_shared<ScriptedFlowRecorder>();
    makeFlow(PocketType::note);
    recordToDone(c.transcript);
    flow->setEditableTitle(c.typed);
    // The server counts across the cases, so the wait is for one request more than before, and
    // back() is then this case's own.
    const size_t before = server.count();
    flow->save();
    ASSERT_TRUE(settle([&] { return server.count() > before; }));
    EXPECT_EQ(json::parse(server.requests().back().body)["title"], c.sent);
  }
  // With no words to take, the title is empty and not a run of spaces.
  EXPECT_EQ(FullScreenRecordingFlow::defaultTitle(" \t\n"), "");
}

TEST_F(RecordingSaveTest, TheDurationIsTheRecordersTimeWhenNoRecordingIsPending) {
  server.replyAlways({201, kSavedNote});
  // No recording was started or stopped here, so there is no stopped time to use and the
  // recorder's current 17 is sent.
  recorder->time = 17;
  flow->saveNote("t", "Title", "Text");
  ASSERT_TRUE(settle([&] { return !saved.empty(); }));
  EXPECT_EQ(json::parse(server.requests()[0].body)["duration_seconds"], 17.0);
}

TEST_F(RecordingSaveTest, ASignedOutStateSavesTheNoteAndSourceButNotTheAudio) {
  // Takes effect although SetUp has already made the flow, because the flow asks for the user
  // through a lambda. The token stays in the keychain, so the request is still sent.
  user.reset();
  server.replyAlways({201, kSavedNote});
  recordToDone("raw words");
  flow->save();
  ASSERT_TRUE(settle([&] { return !saved.empty(); }));
  Note bare;
  bare.id = 77;
  bare.userId = 5;
  EXPECT_EQ(cache->applyingSources({bare})[0].sourceApp, "Orvindle");
  // The reply names user 5, yet nothing is stored under that id: the audio depends on the
  // signed-in user, not on the note's owner.
  EXPECT_FALSE(cache->hasAudio(77, 5));
}

TEST_F(RecordingSaveTest, AFailedSaveKeepsTheScreenAndSaveCanBePressedAgain) {
  // The first request gets the 500 and the second the 201. The count of 2 at the end shows that
  // each press sent one request and that the failure was not retried unasked.
  server.replyInTurn({{500, R"({"error":"db down"})"}, {201, kSavedNote}});
  recordToDone("raw words", "Tidy words.", "Plans");
  flow->setEditableText("Edited text.");
  flow->save();
  ASSERT_TRUE(settle([&] { return flow->saveFailure().has_value(); }));
  // rfind with position 0 tests only the start of the line, so the wording of the error after the
  // prefix is left open.
  EXPECT_EQ(log.back().rfind("Failed to save note: ", 0), 0u) << log.back();
  EXPECT_EQ(dismissed, 0);
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(kind(), Kind::done);
  EXPECT_EQ(flow->editableText(), "Edited text.");
  EXPECT_EQ(flow->editableTitle(), "Plans");
  EXPECT_TRUE(flow->pendingAudioData());

  flow->dismissSaveFailure();
  EXPECT_FALSE(flow->saveFailure());
  flow->save();
  ASSERT_TRUE(settle([&] { return !saved.empty(); }));
  EXPECT_EQ(server.count(), 2u);
  EXPECT_EQ(json::parse(server.requests()[1].body)["enhanced_text"], "Edited text.");
}

TEST_F(RecordingSaveTest, WithoutASessionTokenNothingIsSentAndTheAlertIsShown) {
  // The client already exists at this point, so the token must be looked up when saving and not
  // when the client is built.
  secrets.erase(SecretLocation::standard, keychain.service(), KeychainManager::tokenKey);
  recordToDone("raw words");
  flow->save();
  ASSERT_TRUE(settle([&] { return flow->saveFailure().has_value(); }));
  EXPECT_EQ(server.count(), 0u);
  EXPECT_EQ(dismissed, 0);
  EXPECT_EQ(kind(), Kind::done);
  EXPECT_EQ(log.back().rfind("Failed to save note: ", 0), 0u);
}

// Quitting while a recording is held: wherever the screen is, the recording goes on through its
// own stop, transcription and save, and the quit waits for it until the note is saved.
TEST_F(RecordingSaveTest, QuittingStopsTranscribesAndSavesTheRecordingFromEveryFace) {
  enum class At { starting, recording, processing, done };
  // Each round brings the flow to one face, calls saveBeforeQuit and then gives only the answers
  // still owed. From `starting` these are start, stop and transcript, from `recording` stop and
  // transcript, from `processing` the transcript, and from `done` none. The recorder and
  // transcriber are shared by the rounds, and each answer empties its slot for the next one.
  for (At at : {At::starting, At::recording, At::processing, At::done}) {
    SCOPED_TRACE(static_cast<int>(at));
    server.replyAlways({201, kSavedNote});
    saved.clear();
    makeFlow(PocketType::note);
    flow->appear();
    clock.runPending();
    recorder->time = 30;
    if (at != At::starting) {
      recorder->answerStart();
      if (at != At::recording) {
        flow->stopRecording();
        clock.runPending();
        recorder->answerStop(Flow::RecordingResult{{5, 6}, "take-2.m4a", -10});
        if (at == At::done) {
          transcriber->answer("plans for the week");
          clock.runPending();
        }
      }
    }
    flow->saveBeforeQuit();
    clock.runPending();
    // Checked before the owed answers arrive, so it must hold in all four faces.
    EXPECT_TRUE(flow->holdsUnsavedRecording());
    if (at == At::starting)
      recorder->answerStart();
    clock.runPending();
    // The test has not called stopRecording for these two faces. answerStop fails unless the flow
    // has asked for the stop itself because of the quit.
    if (at == At::starting || at == At::recording)
      recorder->answerStop(Flow::RecordingResult{{5, 6}, "take-2.m4a", -10});
    if (at != At::done)
      transcriber->answer("plans for the week");
    clock.runPending();
    ASSERT_TRUE(settle([&] { return !saved.empty(); }));
    EXPECT_FALSE(flow->holdsUnsavedRecording());
    const json body = json::parse(server.requests().back().body);
    EXPECT_EQ(body["transcript"], "plans for the week");
    // Four words, fewer than the six a default title takes, so title and transcript are equal.
    EXPECT_EQ(body["title"], "plans for the week");
  }
}

TEST_F(RecordingSaveTest, NothingHeldAtQuitWhenTheScreenFailedOrItsSaveDid) {
  makeFlow();
  flow->appear();
  clock.runPending();
  // A text in the answer means that the start failed.
  recorder->answerStart("Microphone access is required");
  EXPECT_FALSE(flow->holdsUnsavedRecording()); // the error face: nothing was recorded

  server.replyAlways({500, R"({"error":"db down"})"});
  makeFlow();
  recordToDone("raw words");
  // Quitting from the done face goes straight to the save, which meets the 500 set above.
  flow->saveBeforeQuit();
  ASSERT_TRUE(settle([&] { return flow->saveFailure().has_value(); }));
  EXPECT_FALSE(flow->holdsUnsavedRecording()); // the quit does not wait on a backend that refuses
}

} // namespace
} // namespace orv::test
