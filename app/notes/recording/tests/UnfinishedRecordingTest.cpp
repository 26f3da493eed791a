// A full-screen recording kept on disk, marked, from its start until its note is saved: what a
// crash, a kill or a failed transcription at quit leaves is offered at the next start, and
// "Make the note" transcribes the kept audio and saves it. Discarding it is the user's say.
#include "app/notes/recording/UnfinishedRecordingStore.h"
#include "app/notes/recording/tests/RecordingFlowRig.h"
#include "platform/audio/AudioFileWriter.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace orv::test {
namespace {

namespace fs = std::filesystem;

const std::string kKeptNote =
    R"({"message":"Created","note":{"id":78,"user_id":7,"title":"Kept","transcript":"kept words",)"
    R"("enhanced_text":"Kept words.","created_at":"2026-12-17T21:00:00Z"}})";

// `seconds` of tone into `file`, written as the recorder writes its takes.
void writeAudio(const fs::path& file, double seconds) {
  AudioFileSettings s;
  s.sampleRate = 24000;
  s.fragmented = true;
  auto writer = AudioFileWriter::open(file, s);
  ASSERT_TRUE(writer);
  PcmBuffer b = PcmBuffer::make({24000, 1}, 2400);
  b.frameLength = 2400;
  for (int tenth = 0; tenth < int(std::lround(seconds * 10)); ++tenth) {
    for (size_t i = 0; i < 2400; ++i)
      b.channels[0][i] = 0.3f * std::sin(float(tenth * 2400 + int(i)) * 0.11f);
    ASSERT_TRUE(writer->write(b));
  }
  ASSERT_TRUE(writer->close());
}

class UnfinishedRecordingTest : public RecordingFlowRig {
protected:
  void SetUp() override {
    user = User{};
    user->id = 7;
    root = fs::path(folder) / "Unfinished";
    makeKeptFlow();
  }
  void makeKeptFlow() {
    flow.reset();
    Flow::Environment env{recorder,
                          transcriber,
                          calendar,
                          *api,
                          *cache,
                          [this] { return user; },
                          pasteboard,
                          *settings,
                          clock,
                          clock,
                          std::string("com.orvindle.mac"),
                          [this](const std::string& line) { log.push_back(line); }};
    env.unfinishedRoot = root;
    flow = std::make_unique<Flow>(
        std::move(env), PocketType::note, [this] { ++dismissed; },
        [this](const Note& note) { saved.push_back(note); });
  }
  // Appears and records into the kept file; the recorder has written `seconds` of audio.
  void recordInto(double seconds) {
    flow->appear();
    clock.runPending();
    ASSERT_TRUE(recorder->into);
    writeAudio(*recorder->into, seconds);
    recorder->answerStart();
    recorder->time = seconds;
  }
  void stopAndTranscribe() {
    flow->stopRecording();
    clock.runPending();
    recorder->answerStop(Flow::RecordingResult{{1, 2, 3}, *recorder->into, -12});
  }
  std::vector<UnfinishedRecordingStore::Kept> kept(int64_t account = 7) {
    return UnfinishedRecordingStore::list(root, account);
  }
  fs::path root;
};

// Marked at its start with its start time, account and kind of note; still there after it was
// transcribed (the file no longer goes then) and when the application dies; gone once saved.
TEST_F(UnfinishedRecordingTest, ARecordingIsKeptFromItsStartUntilItsNoteIsSaved) {
  const WallTime started = clock.wallNow();
  recordInto(4.2);
  auto found = kept();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].audio, *recorder->into);
  EXPECT_EQ(found[0].audio.filename(), UnfinishedRecordingStore::audioName);
  EXPECT_EQ(found[0].pocketType, "note");
  ASSERT_TRUE(found[0].startedAt);
  EXPECT_LT(std::abs(toSeconds(*found[0].startedAt - started)), 1);
  EXPECT_NEAR(found[0].seconds, 4.2, 0.1);
  EXPECT_TRUE(kept(8).empty()); // another account's start offers nothing

  stopAndTranscribe();
  transcriber->answer("kept words", "Kept words.", "Kept");
  clock.runPending();
  ASSERT_EQ(kind(), Kind::done);
  EXPECT_TRUE(fs::exists(found[0].audio));
  for (const auto& call : recorder->calls)
    EXPECT_EQ(call.rfind("delete", 0), std::string::npos) << call;
  EXPECT_EQ(kept().size(), 1u);

  server.replyAlways({201, kKeptNote});
  flow->save();
  ASSERT_TRUE(settle([&] { return !saved.empty(); }));
  EXPECT_FALSE(fs::exists(found[0].folder));
  EXPECT_TRUE(kept().empty());
}

// Whatever face it is on, a screen that goes away without the user discarding (a quit, a
// failed transcription at quit, a crash) leaves the recording offered; each way of
// discarding it takes the folder.
TEST_F(UnfinishedRecordingTest, OnlyTheUserDiscardsAKeptRecording) {
  recordInto(3);
  stopAndTranscribe();
  flow.reset(); // the application quits while it is transcribed
  transcriber->answer(Outcome<TranscriptionResult>::failure(
      std::make_exception_ptr(std::runtime_error("the model went away"))));
  ASSERT_EQ(kept().size(), 1u);
  EXPECT_TRUE(fs::exists(kept()[0].audio));
  UnfinishedRecordingStore::release(kept()[0].folder);

  struct DiscardCase {
    const char* name;
    std::function<void()> discard;
  };
  const std::vector<DiscardCase> cases = {
      {"cancelled while recording", [this] { flow->cancelAndDismiss(); }},
      {"closed from the done face without Save",
       [this] {
         stopAndTranscribe();
         transcriber->answer("words");
         clock.runPending();
         flow->closeFromDoneFace();
       }},
      {"closed from the error face",
       [this] {
         stopAndTranscribe();
         transcriber->answer(Outcome<TranscriptionResult>::failure(
             std::make_exception_ptr(std::runtime_error("no"))));
         clock.runPending();
         flow->closeFromErrorFace();
       }},
      {"a new recording on the same screen",
       [this] {
         stopAndTranscribe();
         transcriber->answer("words");
         clock.runPending();
         const fs::path first = recorder->into->parent_path();
         clock.advanceSeconds(2);
         flow->restartRecording();
         clock.runPending();
         EXPECT_FALSE(fs::exists(first));
         flow->cancelAndDismiss();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeKeptFlow();
    recordInto(2);
    ASSERT_EQ(kept().size(), 1u);
    c.discard();
    EXPECT_TRUE(kept().empty());
  }
}

// "Make the note" of a kept recording: the screen transcribes the kept audio instead of
// recording, with the length the audio holds, and saving it releases the folder.
TEST_F(UnfinishedRecordingTest, AKeptRecordingIsTranscribedAndSavedFromWhatWasKept) {
  auto folder = UnfinishedRecordingStore::start(root, wallTimeFromSeconds(1797667200), 7, "list");
  ASSERT_TRUE(folder);
  writeAudio(*folder / UnfinishedRecordingStore::audioName, 6.5);
  auto found = kept();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].pocketType, "list");
  EXPECT_FALSE(found[0].tooShort());
  flow->makeNoteFromKept(found[0].folder, found[0].audio, found[0].seconds);
  flow->appear();
  clock.runPending();
  EXPECT_EQ(transcriber->calls.back(), "transcribe recording.m4a");
  EXPECT_TRUE(recorder->calls.empty()); // nothing is recorded
  EXPECT_EQ(kind(), Kind::processing);
  ASSERT_TRUE(flow->pendingAudioData());
  EXPECT_EQ(flow->pendingAudioData()->size(), fs::file_size(found[0].audio));
  transcriber->answer("kept words");
  clock.runPending();
  server.replyAlways({201, kKeptNote});
  flow->save();
  ASSERT_TRUE(settle([&] { return !saved.empty(); }));
  const auto body = nlohmann::json::parse(server.requests()[0].body);
  EXPECT_NEAR(body["duration_seconds"].get<double>(), 6.5, 0.1);
  EXPECT_TRUE(kept().empty());

  // Too little audio, or none that reads: offered for removal, never for a note.
  auto empty = UnfinishedRecordingStore::start(root, wallTimeFromSeconds(1797667300), 7, "note");
  ASSERT_TRUE(empty);
  found = kept();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_FALSE(found[0].readable);
  EXPECT_TRUE(found[0].tooShort());
}

// A file that cannot be written is said at once and stops the recording, which is then
// transcribed from what was written.
TEST_F(UnfinishedRecordingTest, AWriteFailureIsSaidAndStopsTheRecording) {
  recordInto(3);
  ASSERT_TRUE(recorder->writeFailed);
  recorder->writeFailed("write failed: No space left on device");
  EXPECT_EQ(log.back(), "🎤 [Recording] ❌ Write failed: write failed: No space left on device");
  ASSERT_TRUE(flow->actionFailure());
  EXPECT_EQ(flow->actionFailure()->heading, "The recording could not be written");
  clock.runPending();
  EXPECT_EQ(recorder->calls.back(), "stop");
  EXPECT_EQ(kept().size(), 1u);
}

} // namespace
} // namespace orv::test
