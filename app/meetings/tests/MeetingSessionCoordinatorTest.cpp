/*
 * Drives a meeting session from its start to the end of its review against scripted helpers, and
 * checks what it shows in the model, writes to disk and sends out. The base fixture wires the
 * helpers into a coordinator, and one manual clock serves both as its time and for its sleeps, so
 * a time limit passes when a test moves the clock. Transcript updates and speaker turns go in;
 * segments, topics, insights and review cards come out in the shared model. Tests that start a
 * session for each row first make a fresh model and call SetUp() again, in that order.
 */
#include "app/meetings/MeetingSessionCoordinator.h"

#include "base/ManualClock.h"
#include "base/tests/RunUntil.h"
#include "common/MeetingAgentJobRequest.h"
#include "common/MeetingJSONDecoder.h"
#include "common/MeetingLiveError.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>

#include <atomic>
#include <fstream>
#include <future>
#include <sstream>

using namespace orv;

namespace {

using namespace std::chrono_literals;

// Plays the transcriber of one track. While recording, a test yields updates through stream;
// finish() sends the held-back ones and only then closes the stream, so a reader meets them before
// the end.
class ScriptedTranscriber final : public MeetingStreamingTranscribing {
public:
  std::shared_ptr<MeetingTranscriptUpdateStream> updates() const override { return stream; }
  void start() override {
    // A default shared_future is not valid, so start() normally returns at once. With a gate it
    // blocks the calling thread until the test keeps the promise, which holds the session in its
    // preparing phase.
    if (startGate.valid())
      startGate.wait();
  }
  void append(const MeetingAudioChunk&) override { ++appended; }
  void finish() override {
    // Skipped once the stream is finished, so a repeated finish() does not yield into a closed
    // stream.
    if (!stream->isFinished())
      for (const auto& update : lastUpdates)
        stream->yield(update);
    stream->finish();
  }

  std::shared_ptr<MeetingTranscriptUpdateStream> stream =
      std::make_shared<MeetingTranscriptUpdateStream>();
  std::shared_future<void> startGate;
  std::vector<MeetingTranscriptUpdate> lastUpdates; // flushed by finish()
  std::atomic<int> appended{0};
};

// Plays the diariser of one track. append() gives no turns: a test calls onTurns itself with the
// turns it wants. finish() hands over the final turns when the session drains, or throws when
// fails is set.
class ScriptedDiariser final : public MeetingDiarising {
public:
  void append(const MeetingAudioChunk&) override { ++appended; }
  void reset() override {}
  std::vector<MeetingSpeakerTurn> finish() override {
    if (fails)
      throw MeetingLiveError::helper("The diariser stopped.");
    return finalTurns;
  }

  // Filled by makeDiariser in the fixture, so it can be called only once the session has made its
  // diarisers.
  MeetingSessionDependencies::Turns onTurns;
  std::vector<MeetingSpeakerTurn> finalTurns;
  bool fails = false;
  std::atomic<int> appended{0};
};

// Answers each endpoint with its scripted reply at once; without one it never answers.
class ScriptedAnalysis final : public MeetingAnalysisClienting {
public:
  Cancellable analyse(MeetingAnalyseRequest request,
                      Completion<MeetingAnalyseResponse> done) override {
    // The request is recorded and done is never called. A test that needs a topic result passes
    // one to applyTopicOps() or to the scheduler itself.
    analysed.push_back(request);
    return {};
  }
  Cancellable insights(MeetingInsightsRequest, Completion<MeetingInsightsResponse>) override {
    return {};
  }
  Cancellable questions(MeetingQuestionsRequest request,
                        Completion<MeetingQuestionsResponse> done) override {
    asked.push_back(request);
    // done runs before questions() returns, so the session must cope with an answer arriving
    // inside its own request.
    if (questionsReply)
      done(*questionsReply);
    return {};
  }
  Cancellable finalise(MeetingFinaliseRequest request,
                       Completion<MeetingFinaliseResponse> done) override {
    finalised.push_back(request);
    if (finaliseReply)
      done(*finaliseReply);
    return {};
  }

  // An empty optional means that no answer ever comes, which is how tests reach a time limit. A
  // success holding an empty response is an answer, and the session treats the two differently.
  std::optional<Outcome<MeetingQuestionsResponse>> questionsReply;
  std::optional<Outcome<MeetingFinaliseResponse>> finaliseReply;
  std::vector<MeetingAnalyseRequest> analysed;
  std::vector<MeetingQuestionsRequest> asked;
  std::vector<MeetingFinaliseRequest> finalised;
};

class ScriptedRepos final : public MeetingRepoResolving {
public:
  void resolve(std::optional<std::string> projectGuess, MeetingTopic topic,
               Candidates done) override {
    resolvedTopics.push_back(topic);
    // A missing guess is looked up as the empty string. A guess without an entry gives a
    // successful empty list, not a failure.
    auto found = byGuess.find(projectGuess.value_or(""));
    done(Outcome<std::vector<MeetingRepoCandidate>>::success(
        found == byGuess.end() ? std::vector<MeetingRepoCandidate>() : found->second));
  }
  void fetchRepoCatalogue(std::vector<std::string>, double, Candidates done) override {
    done(Outcome<std::vector<MeetingRepoCandidate>>::success(catalogue));
  }

  std::map<std::string, std::vector<MeetingRepoCandidate>> byGuess;
  std::vector<MeetingRepoCandidate> catalogue;
  std::vector<MeetingTopic> resolvedTopics;
};

class ScriptedAnalyst final : public MeetingOnDeviceAnalysing {
public:
  void digestSlice(std::string slice, std::vector<std::string>, Cancellable,
                   Answer<MeetingOnDeviceDigest> done) override {
    slices.push_back(slice);
    // The setting holds for every slice, so when a failed batch is split, its halves fail as well.
    if (digestFails)
      done(Outcome<MeetingOnDeviceDigest>::failure(MeetingLiveError::helper("busy")));
    else
      done(Outcome<MeetingOnDeviceDigest>::success(digest));
  }
  void meetingTitle(std::string outline, Cancellable, Answer<std::string> done) override {
    outlines.push_back(outline);
    // Without a title done is never called, and finishing has to get past its own time limit to
    // end.
    if (title)
      done(Outcome<std::string>::success(*title));
  }

  // The title test relies on these two texts: the outline it expects begins "- Release plan: We
  // agreed the date."
  MeetingOnDeviceDigest digest{"Release plan", "We agreed the date.", {}, {}};
  bool digestFails = false;
  std::optional<std::string> title; // none: the model never answers
  std::vector<std::string> slices;
  std::vector<std::string> outlines;
};

MeetingTranscriptSegment segment(std::string id, MeetingTrack track, int64_t startMs, int64_t endMs,
                                 std::string text, bool isFinal = true) {
  // The speaker and the revision keep their defaults, so a segment starts with no speaker at
  // revision 0.
  MeetingTranscriptSegment s;
  s.id = std::move(id);
  s.track = track;
  s.startMs = startMs;
  s.endMs = endMs;
  s.text = std::move(text);
  s.isFinal = isFinal;
  return s;
}

MeetingSpeakerTurn turn(MeetingTrack track, std::string label, int64_t startMs, int64_t endMs,
                        std::optional<std::vector<float>> embedding = std::nullopt) {
  return {track, std::move(label), startMs, endMs, std::move(embedding)};
}

MeetingInsightOp upsert(std::string id, std::string text, std::string evidence,
                        MeetingInsightKind kind = MeetingInsightKind::action,
                        std::optional<std::string> topicID = std::nullopt) {
  MeetingWireInsight insight;
  insight.id = std::move(id);
  insight.kind = kind;
  insight.topicID = std::move(topicID);
  insight.text = std::move(text);
  insight.evidenceSegmentIDs = {std::move(evidence)};
  // The type is left at its default, which must stay the adding kind for this helper to work.
  // Withdrawing sets its type by name.
  MeetingInsightOp op;
  op.insight = std::move(insight);
  return op;
}

// A new topic holding `segments`.
std::vector<MeetingTopicOp> topicOps(std::string id, std::string title,
                                     std::vector<std::string> segments,
                                     std::optional<std::string> projectHint = std::nullopt) {
  MeetingTopicOp create;
  create.type = MeetingTopicOp::OpType::createTopic;
  // Copied, because id is moved into the second operation below.
  create.topicID = id;
  create.title = std::move(title);
  create.projectHint = std::move(projectHint);
  MeetingTopicOp assign;
  assign.topicID = std::move(id);
  assign.segmentIDs = std::move(segments);
  // The order matters: an operation that assigns segments to a topic not yet there is refused, as
  // the test with the "missing" topic shows.
  return {create, assign};
}

// Holds the scripted helpers, the model and the store that a session works on. They are shared
// pointers, so a test can change a reply or read the recorded requests while the session runs.
class MeetingSessionTest : public ::testing::Test {
public:
  // Runs again for each row in tests that loop, after they have replaced the model. It restores
  // the two backend replies and builds a new store over the same folder, but leaves writes,
  // diskFull and the recorded requests as they were.
  void SetUp() override {
    clock.setWallNow(WallTime(std::chrono::seconds(1'800'000'000)));
    model->sessionID.set("session-1");
    // Taken from the clock set above, so times within the meeting can be given as offsets from
    // startedAt.
    model->startedAt.set(clock.wallNow());
    analysis->finaliseReply = Outcome<MeetingFinaliseResponse>::success({});
    analysis->questionsReply = Outcome<MeetingQuestionsResponse>::success({});
    store = std::make_shared<MeetingSessionStore>(
        temp.path() / "MeetingSessions", [this](int folder, const char* from, const char* to) {
          if (diskFull) {
            // The return value says only that the call failed; errno carries the reason, as with
            // the real renameat.
            errno = ENOSPC;
            return -1;
          }
          ++writes;
          return ::renameat(folder, from, folder, to);
        });
  }
  void TearDown() override {
    // The session goes first; then work still waiting on the clock runs while the model, the store
    // and the helpers exist. Left until the members are destroyed, that work could reach them too
    // late.
    session.reset();
    clock.runPending();
  }

  // With pipelines false both factories stay empty and the session runs without transcribers or
  // diarisers. Tests then feed it by hand through takeUpdate() and ingest().
  MeetingSessionDependencies dependencies(bool pipelines = true) {
    MeetingSessionDependencies deps;
    if (pipelines) {
      deps.makeTranscriber = [this](MeetingTrack track) {
        auto t = std::make_shared<ScriptedTranscriber>();
        t->startGate = startGate;
        transcribers[track] = t;
        return t;
      };
      deps.makeDiariser = [this](MeetingTrack track, MeetingSessionDependencies::Turns onTurns) {
        auto d = std::make_shared<ScriptedDiariser>();
        d->onTurns = std::move(onTurns);
        diarisers[track] = d;
        return d;
      };
    }
    deps.analysis = analysis;
    deps.repos = repos;
    deps.store = store;
    // The same clock gives the time and runs the sleeps, so moving it keeps the two in step.
    deps.now = &clock;
    deps.sleep = &clock;
    return deps;
  }

  void start(MeetingSessionDependencies deps) {
    session = MeetingSessionCoordinator::start(model, std::move(deps), nullptr);
  }
  void startRecording(bool pipelines = true) {
    start(dependencies(pipelines));
    // A failed ASSERT leaves only this helper, not the test that called it. The same holds for
    // stopAndFinish().
    ASSERT_TRUE(runUntil([&] { return phase() == MeetingSessionPhase::recording; }));
  }
  // Inside the fixture this name hides the free function, so calls that pass their own wait name
  // that one in full.
  template <class Done> bool runUntil(Done done) { return orv::test::runUntil(clock, done); }
  MeetingSessionPhase phase() const { return model->phase.get(); }

  // Stops and waits for the end of finishing, moving the clock past every time limit.
  void stopAndFinish() {
    // At most 60 rounds, each waiting up to 100 ms for done and then moving the clock by 1 s.
    // Waiting before each move lets work outside the clock finish first, so a time limit does not
    // pass merely because that work was slow.
    bool done = false;
    session->stop([&] { done = true; });
    for (int i = 0; i < 60 && !done; ++i)
      if (!orv::test::runUntil(
              clock, [&] { return done; }, 100ms))
        clock.advanceSeconds(1);
    ASSERT_TRUE(done);
  }
  // Feeds one segment straight to the session, past the transcriber's stream, so the model can be
  // checked as soon as the call returns.
  void update(MeetingTranscriptSegment s) { session->takeUpdate(s.track, {std::move(s)}); }
  // Reads the file back from disk, so a test compares what was written and not what the model
  // holds. If decoding fails, the expectation is recorded and a default snapshot is returned,
  // which lets the test go on.
  MeetingSessionSnapshot savedSnapshot() {
    std::ifstream in(store->sessionDirectory("session-1") / "snapshot.json");
    std::stringstream text;
    text << in.rdbuf();
    auto decoded = meetingJSONDecoder().decode<MeetingSessionSnapshot>(text.str());
    EXPECT_TRUE(decoded);
    return decoded ? *decoded : MeetingSessionSnapshot();
  }

  // Declared before the store and the session and so destroyed after them; the session's
  // dependencies hold a plain pointer to this clock.
  ManualClock clock;
  orv::test::TempFolder temp;
  std::shared_ptr<MeetingLiveModel> model = std::make_shared<MeetingLiveModel>();
  std::shared_ptr<MeetingSessionStore> store;
  std::shared_ptr<ScriptedAnalysis> analysis = std::make_shared<ScriptedAnalysis>();
  std::shared_ptr<ScriptedRepos> repos = std::make_shared<ScriptedRepos>();
  std::map<MeetingTrack, std::shared_ptr<ScriptedTranscriber>> transcribers;
  std::map<MeetingTrack, std::shared_ptr<ScriptedDiariser>> diarisers;
  // Copied into each transcriber when it is made, so it must be set before the session starts.
  std::shared_future<void> startGate;
  std::shared_ptr<MeetingSessionCoordinator> session;
  int writes = 0;
  bool diskFull = false;
};

// MARK: Timeline

TEST_F(MeetingSessionTest, AStopWhilePreparingIsHeldUntilRecordingThenEndsTheSession) {
  std::promise<void> started;
  startGate = started.get_future().share();
  start(dependencies());
  ASSERT_EQ(phase(), MeetingSessionPhase::preparing);
  // Counted after the start, so whatever starting wrote is left out: a stop that is held must not
  // save anything.
  const int before = writes;
  bool returned = false;
  session->stop([&] { returned = true; });
  // The callback comes at once although the session has not ended. stopRequested() is what shows
  // that the request is remembered.
  EXPECT_TRUE(returned);
  EXPECT_TRUE(session->stopRequested());
  EXPECT_EQ(phase(), MeetingSessionPhase::preparing);
  EXPECT_EQ(writes, before);

  // Opening the gate lets the session reach recording, where the held stop takes effect without a
  // second call.
  started.set_value();
  ASSERT_TRUE(runUntil([&] { return phase() == MeetingSessionPhase::awaitingReview; }));
  EXPECT_EQ(analysis->finalised.size(), 1u);
  EXPECT_EQ(model->finalisingStep.get(), "Ready to review");
}

TEST_F(MeetingSessionTest, ASecondStopWhileFinishingReturnsAtOnce) {
  // With no reply the session stays in finalising until the 18 s limit for this request, which
  // leaves room for a second stop.
  analysis->finaliseReply.reset();
  startRecording();
  int firstDone = 0;
  session->stop([&] { ++firstDone; });
  // Waits until the request is out, so that the 17.9 s and 0.1 s below are measured from it.
  ASSERT_TRUE(runUntil([&] { return analysis->finalised.size() == 1; }));
  bool second = false;
  session->stop([&] { second = true; });
  EXPECT_TRUE(second);
  EXPECT_EQ(phase(), MeetingSessionPhase::finalising);
  clock.advanceSeconds(17.9);
  EXPECT_EQ(firstDone, 0);
  clock.advanceSeconds(0.1);
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(phase(), MeetingSessionPhase::awaitingReview);
  // The second stop neither sent another request nor shortened the first one.
  EXPECT_EQ(analysis->finalised.size(), 1u);
}

TEST_F(MeetingSessionTest, WithoutPipelinesFinishingGoesStraightToNamingWhoSpoke) {
  startRecording(false);
  EXPECT_EQ(session->pipelineCount(), 0u);
  std::vector<std::pair<double, std::string>> steps;
  model->finalisingStep.changed.connect([&] {
    // The handler runs when the step changes and reads the progress at that moment, so the session
    // must set the progress before the step for these pairs to match.
    steps.emplace_back(model->finalisingProgress.get(), model->finalisingStep.get().value_or(""));
  });
  analysis->finaliseReply = Outcome<MeetingFinaliseResponse>::success({});
  stopAndFinish();
  ASSERT_GE(steps.size(), 2u);
  EXPECT_EQ(steps[0], std::make_pair(0.1, std::string("Finishing the transcript")));
  EXPECT_EQ(steps[1], std::make_pair(0.3, std::string("Naming who spoke")));
  EXPECT_EQ(steps.back(), std::make_pair(1.0, std::string("Ready to review")));
  // The finalise answer holds no title, so the meeting gets the fallback one.
  EXPECT_EQ(model->title.get(), "Meeting");
}

TEST_F(MeetingSessionTest, SavesAreGroupedForTwoSecondsAndAPhaseChangeSavesAtOnce) {
  startRecording(false);
  const int start = writes;
  session->scheduleSave();
  clock.advanceSeconds(1);
  // A second request does not restart the wait. The save comes 1 + 0.999 + 0.001 = 2 s after the
  // first request, and it covers both.
  session->scheduleSave();
  clock.advanceSeconds(0.999);
  EXPECT_EQ(writes, start);
  clock.advanceSeconds(0.001);
  EXPECT_EQ(writes, start + 1);
  EXPECT_FALSE(session->hasUnsavedChanges());

  session->scheduleSave();
  clock.advanceSeconds(1);
  session->setPhase(MeetingSessionPhase::recording); // unchanged, still written
  EXPECT_EQ(writes, start + 2);
  // The save made by setPhase() also used up the grouped one, which would have been due 1 s later,
  // so nothing more is written.
  clock.advanceSeconds(5);
  EXPECT_EQ(writes, start + 2);
}

TEST_F(MeetingSessionTest, AFailedSaveIsShownAndTheNextSaveWritesAgain) {
  startRecording(false);
  diskFull = true;
  session->saveSnapshot();
  // A failed save leaves the changes marked as unsaved. The notice goes into finalisingStep even
  // though the session is still recording.
  EXPECT_TRUE(session->hasUnsavedChanges());
  EXPECT_EQ(model->finalisingStep.get(),
            "This meeting could not be saved locally. Check available disk space.");
  diskFull = false;
  session->saveSnapshot();
  EXPECT_FALSE(session->hasUnsavedChanges());
}

TEST_F(MeetingSessionTest, LiveTurnsAndUpdatesBuildTheTranscript) {
  startRecording();
  auto& mic = *diarisers[MeetingTrack::microphone];
  auto& system = *diarisers[MeetingTrack::system];

  // A segment without a speaker, then the turn that covers it: its revision rises once.
  transcribers[MeetingTrack::system]->stream->yield(
      {segment("sys-1", MeetingTrack::system, 0, 2000, "shall we ship on friday")});
  // The stream is read outside this call, so the test has to wait for the segment to arrive.
  ASSERT_TRUE(runUntil([&] { return model->segments.get().size() == 1; }));
  EXPECT_EQ(model->segments.get()[0].revision, 0);
  system.onTurns({turn(MeetingTrack::system, "S0", 0, 2000)});
  ASSERT_TRUE(runUntil([&] { return !model->speakers.get().empty(); }));
  EXPECT_EQ(model->segments.get()[0].speakerID, "spk-system-1");
  EXPECT_EQ(model->segments.get()[0].revision, 1);
  // Rebuilding goes through the same segments and turns again. The revision may rise only when a
  // segment's content differs, or else each rebuild would make it look new.
  session->rebuildSegments();
  EXPECT_EQ(model->segments.get()[0].revision, 1) << "unchanged keeps its revision";
  // The one turn runs from 0 to 2,000 ms, which is 2.0 s.
  EXPECT_EQ(model->speakers.get()[0].talkSeconds, 2.0);

  // The microphone's copy of that line is an echo; another line at the same start sorts by ID.
  update(segment("mic-1", MeetingTrack::microphone, 100, 2100, "shall we ship on friday"));
  update(segment("mic-2", MeetingTrack::microphone, 0, 900, "yes"));
  // mic-1 has the words of sys-1 and overlaps it from 100 to 2,000 ms, so it drops out. mic-2 and
  // sys-1 both start at 0, and "mic-2" sorts before "sys-1".
  std::vector<std::string> ids;
  for (const auto& s : model->segments.get())
    ids.push_back(s.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"mic-2", "sys-1"}));

  // A turn equal in all five fields is ignored; the same span with an embedding is taken.
  mic.onTurns({turn(MeetingTrack::microphone, "M0", 0, 900)});
  mic.onTurns({turn(MeetingTrack::microphone, "M0", 0, 900)});
  mic.onTurns({turn(MeetingTrack::microphone, "M0", 0, 900, std::vector<float>{1, 0})});
  // These dependencies hold no voice profile, and the voice on the microphone is then taken to be
  // the owner's. The test with a profile shows the other case.
  ASSERT_TRUE(runUntil([&] { return model->segments.get()[0].speakerID == "spk-mic-owner"; }));
  EXPECT_EQ(session->turnCount(), 3u) << "the system turn, M0, and M0 with an embedding";
}

// Answers with its context when `answer` is set, else never.
class ScriptedCalendar final : public MeetingCalendarContextProviding {
public:
  void currentContext(Completion done) override {
    if (answer)
      done(Outcome<std::optional<MeetingCalendarContext>>::success(*answer));
  }
  std::optional<MeetingCalendarContext> answer;
};

class ScriptedProfile final : public MeetingOwnerVoiceProfileStoring {
public:
  bool hasProfile() const override { return true; }
  std::optional<std::vector<float>> loadEmbedding() const override {
    // Two numbers are enough here. A turn with {1, 0} is the same voice exactly, and {0, 1} is at
    // a right angle to it, so the outcome does not hang on a fine threshold.
    return std::vector<float>{1, 0};
  }
  void saveEmbedding(const std::vector<float>&) override {}
  void deleteProfile() override {}
};

TEST_F(MeetingSessionTest, SpeakersWaitForTheCalendarAndTheVoiceProfile) {
  for (bool calendarAnswers : {true, false}) {
    SCOPED_TRACE(calendarAnswers);
    model = std::make_shared<MeetingLiveModel>();
    SetUp();
    auto calendar = std::make_shared<ScriptedCalendar>();
    if (calendarAnswers) {
      calendar->answer = MeetingCalendarContext{};
      calendar->answer->title = "Planning";
    }
    auto deps = dependencies(false);
    deps.calendar = calendar;
    deps.ownerProfile = std::make_shared<ScriptedProfile>();
    start(deps);
    if (calendarAnswers) {
      ASSERT_TRUE(runUntil([&] { return session->hasResolver(); }));
      EXPECT_EQ(model->calendar.get()->title, "Planning");
    } else {
      // A calendar that does not answer is waited for, but for 3 s at most: at 2.9 s there is no
      // resolver yet, and 0.1 s later there is one.
      clock.advanceSeconds(2.9);
      orv::test::runUntil(
          clock, [] { return false; }, 100ms); // the profile is read meanwhile
      EXPECT_FALSE(session->hasResolver());
      clock.advanceSeconds(0.1);
      ASSERT_TRUE(runUntil([&] { return session->hasResolver(); }));
    }
    // The owner's voice is recognised on the microphone; another voice there is a guest.
    session->ingest({turn(MeetingTrack::microphone, "L1", 0, 500, std::vector<float>{1, 0}),
                     turn(MeetingTrack::microphone, "L2", 500, 900, std::vector<float>{0, 1})});
    // Two voices came in but a single speaker is listed, the guest, whose number starts at 1 for
    // the track.
    ASSERT_EQ(model->speakers.get().size(), 1u);
    EXPECT_EQ(model->speakers.get()[0].id, "spk-microphone-1");
    // Ends this session before the next pass replaces the model and the store it works on.
    session.reset();
  }
}

TEST_F(MeetingSessionTest, TheUsersNameForASpeakerOutlivesLaterHints) {
  startRecording(false);
  update(segment("sys-1", MeetingTrack::system, 0, 1000, "hello"));
  session->ingest({turn(MeetingTrack::system, "S0", 0, 1000)});
  // The spaces around the name are trimmed before it is stored.
  model->onRenameSpeaker("spk-system-1", " Dana ");
  MeetingTopicOp hint;
  hint.type = MeetingTopicOp::OpType::speakerHint;
  hint.speakerID = "spk-system-1";
  hint.name = "Sam";
  session->applyTopicOps(0, {hint});
  // The hint is still accepted and kept. It loses when the name to show is chosen, where a name
  // given by the user ranks above it.
  EXPECT_EQ(session->hints().at("spk-system-1"), "Sam");
  ASSERT_EQ(model->speakers.get().size(), 1u);
  EXPECT_EQ(model->speakers.get()[0].displayName, "Dana");
  EXPECT_EQ(model->speakers.get()[0].nameSource, MeetingSpeakerNameSource::manual);
}

TEST_F(MeetingSessionTest, TheCurrentSpeakerFadesAfterOneAndAHalfSeconds) {
  startRecording(false);
  // The turn ends at 3,000 ms, so at 4,500 ms exactly 1,500 ms have passed and its speaker still
  // counts as current. One millisecond more clears it.
  clock.setWallNow(*model->startedAt.get() + 4500ms);
  session->ingest({turn(MeetingTrack::system, "S0", 1000, 3000)});
  EXPECT_EQ(model->currentSpeakerID.get(), "spk-system-1");
  clock.setWallNow(*model->startedAt.get() + 4501ms);
  session->updateCurrentSpeaker();
  EXPECT_EQ(model->currentSpeakerID.get(), std::nullopt);
  clock.setWallNow(*model->startedAt.get() + 2000ms); // the turn ends after "now"
  session->updateCurrentSpeaker();
  EXPECT_EQ(model->currentSpeakerID.get(), std::nullopt);
}

TEST_F(MeetingSessionTest, FinalSegmentsReachTheSchedulerOncePerVersion) {
  startRecording(false);
  ASSERT_TRUE(session->hasScheduler());
  update(segment("sys-1", MeetingTrack::system, 0, 25'000, "a long opening statement"));
  // One request with one segment after this wait shows that the same final segment was not handed
  // over twice.
  clock.advanceSeconds(31);
  ASSERT_EQ(analysis->analysed.size(), 1u);
  EXPECT_EQ(analysis->analysed[0].newSegments.size(), 1u);
  // No turn was ingested, so the segment has no speaker and goes out under the neutral label.
  EXPECT_EQ(analysis->analysed[0].newSegments[0].speakerLabel, "Unknown speaker");
}

TEST_F(MeetingSessionTest, BackendResultsApplyOnlyAtTheirRevisionAndWhileRecording) {
  startRecording(false);
  update(segment("sys-1", MeetingTrack::system, 0, 1000, "hello"));
  // Each batch must name the revision it was made for, and applying it moves the store on by one,
  // here from 0 to 1. The same call again is therefore stale.
  session->applyTopicOps(0, {});
  EXPECT_EQ(session->topicStore().revision, 1) << "an empty batch still counts";
  try {
    session->applyTopicOps(0, {});
    FAIL();
  } catch (const MeetingLiveError& error) {
    EXPECT_EQ(error, MeetingLiveError::staleRevision(1, 0));
  }
  // A revision ahead of the store is refused just like one behind it: the two must be equal.
  MeetingAnalyseResponse stale{5, {}};
  EXPECT_THROW(session->scheduler().applyTopicResponse(stale), MeetingLiveError);
  MeetingInsightsResponse bad{0, {}};
  // Insights keep a revision of their own. The topics already stand at 1, yet 0 is still right
  // here, and this call makes 0 stale for the response tried next.
  session->applyInsightOps(0, {});
  EXPECT_THROW(session->scheduler().applyInsightResponse(bad), MeetingLiveError);
  EXPECT_EQ(model->backendStatus.get(), MeetingBackendStatus::live);
  // A wrong revision is thrown back to the caller, but an operation that cannot be carried out is
  // not: the status turns to delayed and the topics stay at revision 1.
  MeetingTopicOp broken;
  broken.type = MeetingTopicOp::OpType::assignSegments;
  broken.topicID = "missing";
  broken.segmentIDs = std::vector<std::string>{"sys-1"};
  session->scheduler().applyTopicResponse({1, {broken}});
  EXPECT_EQ(model->backendStatus.get(), MeetingBackendStatus::delayed);
  EXPECT_EQ(session->topicStore().revision, 1);

  // Status reports and results count only while recording.
  session->scheduler().onStatus(MeetingBackendStatus::offline);
  EXPECT_EQ(model->backendStatus.get(), MeetingBackendStatus::offline);
  session->setPhase(MeetingSessionPhase::finalising);
  session->scheduler().onStatus(MeetingBackendStatus::live);
  // Revision 1 would match, so it is the phase alone that keeps this batch out.
  session->scheduler().applyTopicResponse({1, {}});
  EXPECT_EQ(model->backendStatus.get(), MeetingBackendStatus::offline);
  EXPECT_EQ(session->topicStore().revision, 1);
}

TEST_F(MeetingSessionTest, DrainingTakesTheLastUpdatesThenTheFinalTurns) {
  startRecording();
  transcribers[MeetingTrack::system]->lastUpdates = {
      {segment("sys-9", MeetingTrack::system, 5000, 6000, "last words")}};
  // The final turns cover the last segment, which arrives only during the drain. They have to be
  // applied after it, or it would be left without a speaker.
  diarisers[MeetingTrack::system]->finalTurns = {turn(MeetingTrack::system, "S3", 5000, 6000)};
  // A diariser that fails costs only its own labels. The system track still gets its final turns,
  // and the session still reaches its review.
  diarisers[MeetingTrack::microphone]->fails = true;
  std::vector<std::string> steps;
  model->finalisingStep.changed.connect(
      [&] { steps.push_back(model->finalisingStep.get().value_or("")); });
  stopAndFinish();
  ASSERT_EQ(model->segments.get().size(), 1u);
  // The number counts speakers on the track in the order they appear and is not taken from the
  // label, so S3 becomes 1.
  EXPECT_EQ(model->segments.get()[0].speakerID, "spk-system-1");
  EXPECT_NE(std::find(steps.begin(), steps.end(), "Some speaker labels could not be finalised."),
            steps.end());
  auto saved = savedSnapshot();
  EXPECT_EQ(saved.phase, MeetingSessionPhase::awaitingReview);
  // The watermark is the end of the last segment, 6,000 ms.
  EXPECT_EQ(saved.transcriptWatermarkMs, 6000);
  EXPECT_EQ(saved.noteID, std::nullopt);
  EXPECT_TRUE(saved.managedByPanel);
  // Compares the file with a snapshot made now, which shows that nothing changed after the last
  // save.
  EXPECT_EQ(saved, *session->makeSnapshot());
}

// MARK: Backend payloads

MeetingSpeaker speaker(std::string id, int64_t ordinal, std::optional<std::string> name,
                       bool isOwner = false) {
  MeetingSpeaker s;
  s.id = std::move(id);
  s.ordinal = ordinal;
  s.displayName = std::move(name);
  s.isOwner = isOwner;
  return s;
}

MeetingTranscriptSegment spoken(std::string id, std::optional<std::string> speakerID,
                                bool isFinal = true) {
  // The speaker is set by hand and not worked out from turns, so a segment can name a speaker that
  // does not exist.
  auto s = segment(std::move(id), MeetingTrack::system, 0, 1000, "words", isFinal);
  s.speakerID = std::move(speakerID);
  return s;
}

TEST_F(MeetingSessionTest, BackendPayloadsLabelAndFilterWhatTheySend) {
  startRecording(false);
  model->speakers.set({speaker("spk-mic-owner", 0, std::nullopt, true),
                       speaker("spk-system-3", 3, std::nullopt), speaker("spk-system-4", 4, "")});
  model->segments.set({spoken("a", "spk-mic-owner"), spoken("b", "spk-system-3"),
                       spoken("c", "spk-system-4"), spoken("d", "spk-gone"),
                       spoken("e", std::nullopt), spoken("f", "spk-system-3", false)});
  // The old topic points to "t-new" as the one it was merged into, so only the survivor may be
  // sent.
  MeetingTopic merged{"t-old", "Old", {}, {}, {}, {}, std::nullopt, "t-new", 0};
  MeetingTopic survivor{"t-new", "New", {}, {}, {}, {}, std::nullopt, std::nullopt, 2};
  model->topics.set({merged, survivor});
  MeetingInsight insight;
  insight.id = "i-1";
  insight.text = "Ship it";
  insight.evidenceSegmentIDs = {"c", "a", "c", "f", "zz"};
  model->insights.set({insight});

  struct Row {
    std::string id, label;
  };
  // The owner is "You", and a speaker without a name gets "Speaker" and the ordinal. An empty name
  // is a name and is sent as it is. A missing speaker and an ID that matches nobody both become
  // "Unknown speaker".
  const std::vector<Row> rows{{"a", "You"},
                              {"b", "Speaker 3"},
                              {"c", ""},
                              {"d", "Unknown speaker"},
                              {"e", "Unknown speaker"}};
  const auto segments = session->wireSegments();
  ASSERT_EQ(segments.size(), rows.size()) << "the draft line is not sent";
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(segments[i].id, rows[i].id);
    EXPECT_EQ(segments[i].speakerLabel, rows[i].label) << rows[i].id;
  }
  // The label falls back, but the ID is sent unchanged.
  EXPECT_EQ(segments[3].speakerID, "spk-gone");

  const auto topics = session->wireTopics();
  ASSERT_EQ(topics.size(), 1u);
  EXPECT_EQ(topics[0].id, "t-new");
  // The survivor has no time ranges, so its last touch is given as 0.
  EXPECT_EQ(topics[0].lastTouchedMs, 0);

  const auto insights = session->wireInsights();
  ASSERT_EQ(insights.size(), 1u);
  std::vector<std::string> evidence;
  for (const auto& s : insights[0].evidence)
    evidence.push_back(s.id);
  // The evidence follows the order of the transcript and not of the IDs: the repeated c is sent
  // once, and the draft f and the unknown zz are left out. The list of IDs itself goes out
  // untouched.
  EXPECT_EQ(evidence, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(insights[0].evidenceSegmentIDs, insight.evidenceSegmentIDs);

  const auto speakers = session->wireSpeakers();
  EXPECT_EQ(speakers[0].label, "You");
  EXPECT_EQ(speakers[2].label, "");

  // The duration is cut to whole seconds, so 59,999 ms gives 59. A draft segment counts towards it
  // although its text is not sent.
  model->segments.set({segment("x", MeetingTrack::system, 0, 59'999, "late", false)});
  EXPECT_EQ(session->finaliseRequest().durationSeconds, 59);
  EXPECT_TRUE(session->finaliseRequest().segments.empty());
}

// MARK: Finishing with the backend

TEST_F(MeetingSessionTest, AFinaliseThatTimesOutKeepsLiveResultsOrEndsOffline) {
  struct Row {
    bool withTopic;
    MeetingBackendStatus status;
    std::string step;
    size_t questions;
  };
  // What live analysis has already found decides the outcome of a timeout. With a topic the
  // session stays live and still asks for questions; with nothing to show it ends offline and asks
  // for none.
  for (const Row& row : {Row{true, MeetingBackendStatus::live, "Ready to review", 1},
                         Row{false, MeetingBackendStatus::offline,
                             "Transcript saved. Meeting analysis is unavailable.", 0}}) {
    SCOPED_TRACE(row.withTopic);
    *analysis = ScriptedAnalysis();
    analysis->questionsReply = Outcome<MeetingQuestionsResponse>::success({});
    model = std::make_shared<MeetingLiveModel>();
    SetUp();
    // Must come after SetUp(), which puts a reply back.
    analysis->finaliseReply.reset();
    startRecording(false);
    update(segment("sys-1", MeetingTrack::system, 0, 1000, "hello there"));
    if (row.withTopic)
      session->applyTopicOps(0, topicOps("t-1", "Launch", {"sys-1"}));
    bool done = false;
    session->stop([&] { done = true; });
    // Lets the finalise request go out first, so that its 18 s are counted from here.
    clock.runPending();
    clock.advanceSeconds(17.9);
    EXPECT_FALSE(done);
    clock.advanceSeconds(0.1);
    // The one row that asks for questions gets its scripted answer at once, so no time is added
    // after the 18 s.
    ASSERT_TRUE(done);
    EXPECT_EQ(model->backendStatus.get(), row.status);
    EXPECT_EQ(model->finalisingStep.get(), row.step);
    EXPECT_EQ(analysis->asked.size(), row.questions);
    EXPECT_TRUE(model->reviewCards.get().empty());
    EXPECT_EQ(model->title.get(), "Meeting");
    EXPECT_EQ(savedSnapshot().phase, MeetingSessionPhase::awaitingReview);
  }
}

TEST_F(MeetingSessionTest, AFinaliseAnswerTitlesTheMeetingAndAppliesItsOperations) {
  startRecording(false);
  update(segment("sys-1", MeetingTrack::system, 0, 1000, "ship the beta on friday"));
  MeetingFinaliseResponse answer;
  // The spaces on both sides show that the title is trimmed before use.
  answer.title = "  Beta launch  ";
  answer.topicOps = topicOps("t-1", "Beta", {"sys-1"});
  answer.insightOps = {upsert("i-1", "Ship the beta", "sys-1")};
  analysis->finaliseReply = Outcome<MeetingFinaliseResponse>::success(answer);
  stopAndFinish();
  EXPECT_EQ(model->title.get(), "Beta launch");
  EXPECT_EQ(model->topics.get().size(), 1u);
  EXPECT_EQ(model->insights.get().size(), 1u);
  EXPECT_EQ(model->finalisingStep.get(), "Ready to review");
  ASSERT_EQ(analysis->finalised.size(), 1u);
  EXPECT_EQ(analysis->finalised[0].segments.size(), 1u);
}

// MARK: Review cards

TEST_F(MeetingSessionTest, UnansweredQuestionsGiveAtMostEightLocalCards) {
  startRecording(false);
  // With no reply at all, the session waits out its 8 s limit and then builds the cards from its
  // own insights.
  analysis->questionsReply.reset();
  update(segment("sys-1", MeetingTrack::system, 0, 1000, "lots to do"));
  session->applyTopicOps(0, topicOps("t-1", "Tooling", {"sys-1"}, "orvindle"));
  // Ten tasks, two more than the limit, so the last two must be missing from the cards.
  const std::vector<std::string> tasks{"Rename the parser module", "Upgrade the build cache",
                                       "Write release notes",      "Fix flaky socket test",
                                       "Profile startup latency",  "Document hotkey settings",
                                       "Remove legacy exporter",   "Translate onboarding copy",
                                       "Audit keychain access",    "Bump the ICU version"};
  std::vector<MeetingInsightOp> ops;
  for (size_t i = 0; i < tasks.size(); ++i)
    ops.push_back(upsert("a" + std::to_string(i), tasks[i], "sys-1"));
  ops.push_back(upsert("d0", "We keep weekly demos", "sys-1", MeetingInsightKind::decision));
  session->applyInsightOps(0, ops);
  repos->byGuess["orvindle"] = {{"/src/orvindle", "orvindle", {}, 1.0}};

  std::optional<std::vector<MeetingReviewCard>> cards;
  session->buildReviewCards([&](auto built) { cards = std::move(built); });
  clock.runPending();
  clock.advanceSeconds(7.9);
  EXPECT_FALSE(cards);
  clock.advanceSeconds(0.1);
  ASSERT_TRUE(cards);
  ASSERT_EQ(cards->size(), 8u);
  for (size_t i = 0; i < cards->size(); ++i) {
    const auto& card = (*cards)[i];
    // Cards keep the order of the insights, and their IDs derive from the insight's: a0 gives
    // card-a0 and the question q-a0. A draft built twice therefore keeps the same IDs.
    EXPECT_EQ(card.id, "card-a" + std::to_string(i));
    EXPECT_EQ(card.task, tasks[i]);
    // The insights name no topic, so the card takes the latest one, and the project name comes
    // from that topic's hint.
    EXPECT_EQ(card.topicID, "t-1");
    EXPECT_EQ(card.projectName, "orvindle");
    ASSERT_EQ(card.questions.size(), 1u);
    EXPECT_EQ(card.questions[0].id, "q-a" + std::to_string(i));
    EXPECT_EQ(card.questions[0].text, "Should Claude do this?");
    EXPECT_EQ(card.chosenRepoPath, "/src/orvindle") << "the only candidate is chosen";
  }
}

TEST_F(MeetingSessionTest, BackendCardsKeepTheFirstOfEachIDAndLookUpTheirRepositories) {
  startRecording(false);
  // Two repositories share the name "web". The request has to list each name once and in order, so
  // three entries become app and web.
  repos->catalogue = {{"/a/web", "web", {}, 0}, {"/b/web", "web", {}, 0}, {"/c/app", "app", {}, 0}};
  repos->byGuess["web"] = {{"/a/web", "web", {}, 1.0}, {"/b/web", "web", {}, 0.9}};
  repos->byGuess["app"] = {{"/c/app", "app", {}, 1.0}};
  MeetingQuestionsResponse response;
  response.cards = {{"c1", "t-x", "web", "First", {}, {{"q1", "Touch prod?", true}}},
                    {"c1", "t-x", "web", "Duplicate", {}, {}},
                    {"c2", "t-y", std::nullopt, "Second", {}, {}},
                    {"c3", "t-z", "app", "Third", {}, {}}};
  analysis->questionsReply = Outcome<MeetingQuestionsResponse>::success(response);
  std::optional<std::vector<MeetingReviewCard>> cards;
  session->buildReviewCards([&](auto built) { cards = std::move(built); });
  ASSERT_TRUE(runUntil([&] { return cards.has_value(); }));
  ASSERT_EQ(analysis->asked.size(), 1u);
  EXPECT_EQ(analysis->asked[0].knownProjects, (std::vector<std::string>{"app", "web"}));
  ASSERT_EQ(cards->size(), 3u);
  EXPECT_EQ((*cards)[0].task, "First");
  EXPECT_EQ((*cards)[0].questions[0].answer, MeetingAnswer::unanswered);
  EXPECT_TRUE((*cards)[0].questions[0].isExternalEffect);
  EXPECT_EQ((*cards)[0].repoCandidates.size(), 2u);
  // A repository is chosen beforehand only when it is the sole candidate. "web" has two, so the
  // choice is left to the user; "app" has one and is filled in.
  EXPECT_EQ((*cards)[0].chosenRepoPath, std::nullopt);
  EXPECT_EQ((*cards)[1].repoCandidates.size(), 0u);
  EXPECT_EQ((*cards)[2].chosenRepoPath, "/c/app");
  // Four cards came in and three lookups were made, so the duplicate is dropped before its
  // repository is looked up.
  ASSERT_EQ(repos->resolvedTopics.size(), 3u);
  // The topics these cards name are not in the model. The lookup then gets a topic titled after
  // the project guess, or "Meeting" when there is no guess.
  EXPECT_EQ(repos->resolvedTopics[0].title, "web") << "a placeholder topic";
  EXPECT_EQ(repos->resolvedTopics[1].title, "Meeting");

  // A success with no cards is still an answer, unlike the missing reply in the test above, which
  // led to local cards after 8 s.
  analysis->questionsReply = Outcome<MeetingQuestionsResponse>::success({});
  session->applyInsightOps(0, {upsert("a1", "Do a thing", "none")});
  cards.reset();
  session->buildReviewCards([&](auto built) { cards = std::move(built); });
  ASSERT_TRUE(runUntil([&] { return cards.has_value(); }));
  EXPECT_TRUE(cards->empty()) << "an empty answer is not replaced by local drafts";
}

TEST_F(MeetingSessionTest, LocalDraftsFollowMergedTopicsAndFallBackToTheLatestTopic) {
  startRecording(false);
  MeetingInsight action;
  action.id = "a1";
  action.text = "Fix it";
  action.topicID = "t-old";
  // The action still names t-old. Its draft has to follow the merge and take both the ID and the
  // hint of t-new.
  MeetingTopic merged{"t-old", "Old", {}, {}, {}, {}, "old-hint", "t-new", 0};
  MeetingTopic survivor{"t-new", "New", {}, {}, {{0, 9000}}, {}, "new-hint", std::nullopt, 0};
  MeetingTopic earlier{"t-early", "Early", {}, {}, {{0, 100}}, {}, "early-hint", std::nullopt, 0};
  model->topics.set({merged, earlier, survivor});
  auto draft = session->cardDraft(action);
  EXPECT_EQ(draft.topicID, "t-new");
  EXPECT_EQ(draft.projectGuess, "new-hint");
  action.topicID = std::nullopt;
  // With no topic named, the end of the time ranges decides: 9,000 ms for t-new against 100 ms for
  // t-early.
  EXPECT_EQ(session->cardDraft(action).topicID, "t-new") << "the most recently touched";
  model->topics.set({});
  draft = session->cardDraft(action);
  EXPECT_EQ(draft.topicID, "meeting");
  EXPECT_EQ(draft.projectGuess, std::nullopt);

  // Apart from its ID, each copy differs from the action in one way, so its absence from the
  // drafts can come only from its status or its kind.
  MeetingInsight withdrawn = action;
  withdrawn.id = "a2";
  withdrawn.status = MeetingInsightStatus::withdrawn;
  MeetingInsight decision = action;
  decision.id = "d1";
  decision.kind = MeetingInsightKind::decision;
  model->insights.set({withdrawn, decision, action});
  const auto drafts = session->localCardDrafts();
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_EQ(drafts[0].id, "card-a1");
}

// MARK: On-device analysis

class OnDeviceSessionTest : public MeetingSessionTest {
public:
  void startOnDevice() {
    auto deps = dependencies(false);
    deps.onDevice = analyst;
    start(std::move(deps));
    // There are no pipelines to start, so the session is already recording when start() returns.
    ASSERT_EQ(phase(), MeetingSessionPhase::recording);
  }
  // `words` words, spread over [startMs, endMs].
  void say(std::string id, int64_t startMs, int64_t endMs, size_t words) {
    std::string text;
    // The words are numbered from 0, so three of them give the text "w0 w1 w2".
    for (size_t i = 0; i < words; ++i)
      text += (i ? " w" : "w") + std::to_string(i);
    update(segment(std::move(id), MeetingTrack::system, startMs, endMs, text));
  }
  size_t batchSize(bool force) {
    auto batch = session->nextDigestBatch(force);
    // Here 0 stands for no batch at all, which the rows below use as the answer "not worth it
    // yet".
    return batch ? batch->size() : 0;
  }

  std::shared_ptr<ScriptedAnalyst> analyst = std::make_shared<ScriptedAnalyst>();
};

TEST_F(OnDeviceSessionTest, BatchesAreTakenWhenTheyAreWorthADigest) {
  struct Row {
    std::string name;
    std::function<void(OnDeviceSessionTest&)> arrange;
    bool force;
    size_t expected;
  };
  // Unforced, a batch is taken at 25 words spread over 90 s, at 60 words, or at a cost of 4,000.
  // Forcing sets these thresholds aside but not the upper limit on a batch's size.
  const std::vector<Row> rows{
      {"one long segment",
       [](auto& t) {
         // One segment over the size limit is still taken, alone, or it could never be digested.
         t.update(segment("s1", MeetingTrack::system, 0, 1000, std::string(6000, 'x')));
       },
       true, 1},
      {"two halves",
       [](auto& t) {
         t.update(segment("s1", MeetingTrack::system, 0, 1000, std::string(3000, 'x')));
         // Together the two would pass the size limit, so the second one waits for the next batch.
         t.update(segment("s2", MeetingTrack::system, 1000, 2000, std::string(3000, 'y')));
       },
       true, 1},
      {"24 words over ten minutes", [](auto& t) { t.say("s1", 0, 600'000, 24); }, false, 0},
      {"25 words over 90 s", [](auto& t) { t.say("s1", 0, 90'000, 25); }, false, 1},
      {"60 words in 5 s", [](auto& t) { t.say("s1", 0, 5000, 60); }, false, 1},
      {"4,000 of cost",
       [](auto& t) {
         // The row's name puts the cost at 4,000, which is 24 more than the 3,976 characters of
         // text.
         t.update(segment("s1", MeetingTrack::system, 0, 1000, std::string(3976, 'x')));
       },
       false, 1},
      {"only white space",
       [](auto& t) {
         // The blank segment is left out of the batch, so the count is 1 and not 2.
         t.update(segment("s0", MeetingTrack::system, 0, 10, "  \n "));
         t.say("s1", 10, 5000, 60);
       },
       false, 1},
      {"after a digest, 60 words wait for 120 s",
       [](auto& t) {
         t.say("s0", 0, 1000, 5);
         // Forces a first digest through with only five words. The clock then stands still, so no
         // time has passed since that digest when the 60 words arrive, and they must wait.
         t.session->digest(*t.session->nextDigestBatch(true), false, {}, [] {});
         t.clock.runPending();
         t.say("s1", 1000, 6000, 60);
       },
       false, 0},
      {"after a digest, 25 words over 90 s",
       [](auto& t) {
         t.say("s0", 0, 1000, 5);
         t.session->digest(*t.session->nextDigestBatch(true), false, {}, [] {});
         t.clock.runPending();
         // The words run from 1,000 to 91,000 ms, which is 90 s. A batch like this does not have
         // to wait 120 s after the last digest.
         t.say("s1", 1000, 91'000, 25);
       },
       false, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    model = std::make_shared<MeetingLiveModel>();
    SetUp();
    analyst = std::make_shared<ScriptedAnalyst>();
    startOnDevice();
    row.arrange(*this);
    EXPECT_EQ(batchSize(row.force), row.expected);
    session.reset();
  }
}

TEST_F(OnDeviceSessionTest, WhileRecordingBatchesAreDigestedOnceWorthIt) {
  startOnDevice();
  say("s0", 0, 1000, 5);
  session->digest(*session->nextDigestBatch(true), false, {}, [] {});
  clock.runPending();
  say("s1", 1000, 6000, 60);
  // 115 s after the first digest the 60 words are still held back; 5 s more make the 120 s and the
  // second slice goes out.
  clock.advanceSeconds(115);
  EXPECT_EQ(analyst->slices.size(), 1u);
  clock.advanceSeconds(5);
  EXPECT_EQ(analyst->slices.size(), 2u);
  // Both digests carry the same title, so the second continues the first one's topic.
  EXPECT_EQ(model->topics.get().size(), 1u);
  EXPECT_EQ(session->nextDigestBatch(true), std::nullopt);
}

TEST_F(OnDeviceSessionTest, AFailedDigestIsSplitOnceWhenAllowed) {
  startOnDevice();
  say("s1", 0, 1000, 3);
  say("s2", 1000, 2000, 3);
  say("s3", 2000, 3000, 3);
  analyst->digestFails = true;
  bool done = false;
  // The second argument allows one split. The three segments go out whole, then as one and two,
  // which makes three slices; the failed halves are not split again.
  session->digest(*session->nextDigestBatch(true), true, {}, [&] { done = true; });
  ASSERT_TRUE(runUntil([&] { return done; }));
  ASSERT_EQ(analyst->slices.size(), 3u);
  EXPECT_EQ(analyst->slices[1], "Speaker: w0 w1 w2") << "the first half, one segment";
  EXPECT_EQ(session->digestedSegmentIDs().size(), 3u) << "failed batches are not retried";
  // A session with an on-device analyst has no scheduler for the backend.
  EXPECT_FALSE(session->hasScheduler());
}

TEST_F(OnDeviceSessionTest, TheGeneratedTitleIsCleanedAndCut) {
  struct Row {
    std::optional<std::string> generated;
    std::string title;
  };
  const std::string eighty(80, 'a');
  // Straight quotes and full stops are stripped from both ends, but curly quotes stay. A long
  // title is cut to 60 characters. When nothing is left after cleaning, or no title ever comes,
  // "Meeting" is used.
  for (const Row& row : std::vector<Row>{{"\"Roadmap review.\"", "Roadmap review"},
                                         {"\u201cRoadmap\u201d", "\u201cRoadmap\u201d"},
                                         {eighty, std::string(60, 'a')},
                                         {"\"'..'\"", "Meeting"},
                                         {std::nullopt, "Meeting"}}) {
    SCOPED_TRACE(row.title);
    model = std::make_shared<MeetingLiveModel>();
    SetUp();
    analyst = std::make_shared<ScriptedAnalyst>();
    analyst->title = row.generated;
    startOnDevice();
    // Five words are too few for a digest while recording, so the topic in the outline comes from
    // the digest made when the session stops.
    say("s1", 0, 1000, 5);
    stopAndFinish();
    EXPECT_EQ(model->title.get(), row.title);
    EXPECT_EQ(model->finalisingStep.get(), "Ready to review");
    ASSERT_EQ(analyst->outlines.size(), 1u);
    // A search that may start only at position 0 finds the text there or not at all, so this tests
    // how the outline begins.
    EXPECT_EQ(analyst->outlines[0].rfind("- Release plan: We agreed the date.", 0), 0u);
    EXPECT_FALSE(session->hasScheduler());
    session.reset();
  }
}

TEST_F(OnDeviceSessionTest, DigestsBecomeTopicAndInsightOperations) {
  struct Row {
    std::string name;
    MeetingOnDeviceDigest digest;
    std::vector<std::string> batch;
    std::function<void(OnDeviceSessionTest&)> check;
  };
  auto action = [](std::string text, std::string owner = "") {
    return MeetingOnDeviceDigest::Action{std::move(text), std::move(owner)};
  };
  const std::vector<Row> rows{
      {"a title equal but for case, punctuation and spaces continues the topic",
       {"  release plan. ", "Dates set.", {}, {}},
       {"s3"},
       [](auto& t) {
         ASSERT_EQ(t.model->topics.get().size(), 1u);
         const auto& topic = t.model->topics.get()[0];
         EXPECT_EQ(topic.id, "t-1");
         // s1 and s2 were assigned beforehand and the batch adds s3. The digest's line is appended
         // to the summary and does not replace it.
         EXPECT_EQ(topic.segmentIDs.size(), 3u);
         EXPECT_EQ(topic.summary, (std::vector<std::string>{"First line.", "Dates set."}));
       }},
      {"an alias continues the topic",
       {"Launch", "", {}, {}},
       {"s3"},
       [](auto& t) { EXPECT_EQ(t.model->topics.get().size(), 1u); }},
      {"an empty title makes General",
       {" \"\" ", "", {}, {}},
       {"s3"},
       [](auto& t) {
         ASSERT_EQ(t.model->topics.get().size(), 2u);
         const auto& topic = t.model->topics.get()[1];
         EXPECT_EQ(topic.title, "General");
         EXPECT_EQ(topic.id.rfind("topic-od-", 0), 0u);
         // "topic-od-" has 9 characters, so 8 more follow it.
         EXPECT_EQ(topic.id.size(), 17u);
       }},
      {"repeated and known actions are proposed once",
       {"Release plan",
        "",
        {action("Email the vendor!"), action("email the VENDOR"), action("Old idea"),
         action(std::string(300, 'z'), "  "), action("Call Dana", " Sam ")},
        {"Keep Friday"}},
       {"s3"},
       [](auto& t) {
         // Texts are compared by their normalised key, so the two vendor actions are one and the
         // first wording is kept. "Old idea" is not proposed again even though it was withdrawn.
         // The long text is cut to 280 characters, and an owner of only spaces counts as none.
         const auto& insights = t.model->insights.get();
         ASSERT_EQ(insights.size(), 5u) << "the withdrawn one and three new actions, one decision";
         EXPECT_EQ(insights[1].text, "Email the vendor!");
         EXPECT_EQ(insights[1].id.rfind("od-", 0), 0u);
         EXPECT_EQ(insights[1].topicID, "t-1");
         EXPECT_EQ(insights[2].text.size(), 280u);
         EXPECT_EQ(insights[2].owner, std::nullopt);
         EXPECT_EQ(insights[3].owner, "Sam");
         EXPECT_EQ(insights[4].kind, MeetingInsightKind::decision);
         EXPECT_EQ(insights[4].owner, std::nullopt);
       }},
      {"evidence: the best two segments, else the last kept one",
       {"Release plan", "", {action("migrate billing database tonight"), action("xyz")}, {}},
       {"s1", "s2", "s3", "s4"},
       [](auto& t) {
         // The first action shares migrate, billing and database with s4, migrate and billing with
         // s2, and only billing with s1. The best two are listed with the stronger first. "xyz"
         // matches nothing and falls back to s4, the last segment of the batch.
         const auto& insights = t.model->insights.get();
         ASSERT_EQ(insights.size(), 3u);
         EXPECT_EQ(insights[1].evidenceSegmentIDs, (std::vector<std::string>{"s4", "s2"}));
         EXPECT_EQ(insights[2].evidenceSegmentIDs, (std::vector<std::string>{"s4"}));
       }},
      {"a batch with no final segment left changes nothing",
       {"Other", "x", {action("Do")}, {}},
       {"gone"},
       [](auto& t) {
         EXPECT_EQ(t.model->topics.get().size(), 1u);
         EXPECT_EQ(t.model->insights.get().size(), 1u);
         EXPECT_FALSE(t.session->hasUnsavedChanges());
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    model = std::make_shared<MeetingLiveModel>();
    SetUp();
    startOnDevice();
    update(segment("s1", MeetingTrack::system, 0, 1000, "the billing plan"));
    update(segment("s2", MeetingTrack::system, 1000, 2000, "migrate billing later"));
    update(segment("s3", MeetingTrack::system, 2000, 3000, "nothing relevant"));
    update(segment("s4", MeetingTrack::system, 3000, 4000, "migrate the billing database"));
    auto ops = topicOps("t-1", "Release Plan", {"s1", "s2"});
    ops[0].aliases = std::vector<std::string>{"Launch"};
    ops[0].summary = std::vector<std::string>{"First line."};
    session->applyTopicOps(0, ops);
    session->applyInsightOps(0, {upsert("old", "Old idea", "s1")});
    // The withdrawn insight stays in the list, which is how a later digest can know its text. Its
    // batch names revision 1 because the one before it moved the store on from 0.
    MeetingInsightOp withdraw;
    withdraw.type = MeetingInsightOp::OpType::withdraw;
    withdraw.insightID = "old";
    session->applyInsightOps(1, {withdraw});
    // Clears the mark for unsaved changes, so that the last row can show that an ignored digest
    // does not set it again.
    session->saveSnapshot();
    MeetingSessionCoordinator::Batch batch;
    // An ID the model does not know becomes an empty segment in the batch, so the digest has to
    // notice for itself that it is gone.
    for (const auto& id : row.batch)
      batch.push_back(model->segment(id).value_or(segment(id, MeetingTrack::system, 0, 1, "")));
    // The digest is handed over directly, so these rows depend on neither batching nor the
    // analyst.
    session->applyOnDeviceDigest(row.digest, batch);
    row.check(*this);
    session.reset();
  }
}

// MARK: Time limits

TEST_F(MeetingSessionTest, WithinHandsBackTheFirstOfValueAndLimit) {
  startRecording(false);
  using Result = std::optional<std::optional<int>>;
  using Answer = std::function<void(Outcome<std::optional<int>>)>;
  // The expected result has two levels. The outer one is empty when the step failed or the limit
  // passed; the inner one is empty when the step did answer, but with no value.
  struct Row {
    std::string name;
    double limit;
    std::function<void(Answer)> step; // what the step does at once
    double answerAfter;               // when a held answer is given, in seconds; < 0: never
    double resumedAt;
    Result expected;
  };
  auto value = [](std::optional<int> v) {
    return [v](Answer answer) { answer(Outcome<std::optional<int>>::success(v)); };
  };
  // The second row needs in_place: a plain nullopt would empty the outer level and turn the answer
  // into a timeout.
  const std::vector<Row> rows{
      {"an immediate value", 3, value(7), -1, 0, std::optional<int>(7)},
      {"an immediate no-value is still a value", 3, value(std::nullopt), -1, 0,
       Result(std::in_place, std::nullopt)},
      {"a failure gives nothing at once", 3,
       [](Answer answer) {
         answer(Outcome<std::optional<int>>::failure(MeetingLiveError::helperUnavailable()));
       },
       -1, 0, std::nullopt},
      {"the limit passes first", 3, [](Answer) {}, 4, 3, std::nullopt},
      {"a value just in time", 3, [](Answer) {}, 2.5, 2.5, std::optional<int>(1)},
      {"no limit at all", -1, [](Answer) {}, 1, 0, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Answer held;
    std::optional<Result> result;
    const TimePoint began = clock.now();
    std::optional<double> resumedAt;
    session->within<std::optional<int>>(
        row.limit,
        [&](Answer answer) {
          // Kept so that the test can answer later, after the step has returned.
          held = answer;
          row.step(answer);
          Cancellable call;
          return call;
        },
        [&](std::optional<std::optional<int>> got) {
          result = got;
          // A second callback would overwrite this time. A late answer that got through would
          // therefore show as 4 s where the limit of 3 s is expected.
          resumedAt = toSeconds(clock.now() - began);
        });
    clock.runPending();
    if (row.answerAfter >= 0) {
      clock.advanceSeconds(row.answerAfter);
      held(Outcome<std::optional<int>>::success(1));
      clock.runPending();
    }
    // Moves past the limits used here, so a timer still running after an early answer would have
    // its chance to call back again.
    clock.advanceSeconds(5);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, row.expected);
    EXPECT_DOUBLE_EQ(*resumedAt, row.resumedAt);
  }
}

TEST(MeetingSessionKeys, NormalisedKeysIgnoreCasePunctuationAndSpacing) {
  // A hyphen becomes a space, and the comma with its space gives one space, not two. The spaces
  // and the full stop at the ends go.
  EXPECT_EQ(MeetingSessionCoordinator::normalisedKey("  Release-PLAN, v2.  "), "release plan v2");
  // Small letters are made beyond ASCII too, and the space left before the dropped mark does not
  // stay.
  EXPECT_EQ(MeetingSessionCoordinator::normalisedKey("\u00c9t\u00e9 !"), "\u00e9t\u00e9");
  EXPECT_EQ(MeetingSessionCoordinator::normalisedKey("?!"), "");
}

} // namespace

// MARK: Review decisions

namespace {

// The agent launcher's job calls, answered when the test says.
class ScriptedJobs final : public MeetingAgentJobRunning {
public:
  void startJob(std::string request, JobCompletion done) override {
    // The request arrives as JSON text; decoding it lets the tests compare fields and not the
    // layout of the text.
    starts.push_back(*meetingJSONDecoder().decode<MeetingAgentJobRequest>(request));
    pending.push_back(std::move(done));
  }
  void jobStatus(const std::string& jobID, JobCompletion done) override {
    statusAsked.push_back(jobID);
    pending.push_back(std::move(done));
  }
  void cancelJob(const std::string& jobID, JobCompletion done) override {
    cancelled.push_back(jobID);
    pending.push_back(std::move(done));
  }
  void answer(Outcome<MeetingAgentJob> outcome) {
    // Calls of all three kinds share one queue and are answered in the order they were made; at
    // least one must be waiting. The callback leaves the queue before it runs, because it may make
    // a call that adds to it.
    auto done = std::move(pending.front());
    pending.erase(pending.begin());
    done(std::move(outcome));
  }

  std::vector<MeetingAgentJobRequest> starts;
  std::vector<std::string> statusAsked, cancelled;
  std::vector<JobCompletion> pending;
};

MeetingReviewCard card(std::string id, std::vector<MeetingReviewQuestion> questions,
                       std::vector<std::string> candidates) {
  MeetingReviewCard c;
  c.id = id;
  c.topicID = "t-1";
  c.projectName = "Billing";
  c.task = "Task " + id;
  c.evidenceSegmentIDs = {"sys-1"};
  c.questions = std::move(questions);
  // The name is what follows the last slash, so "/code/a" gives "a". No repository is chosen yet,
  // even when there is one candidate.
  for (const auto& path : candidates)
    c.repoCandidates.push_back({path, path.substr(path.rfind('/') + 1), {}, 1.0});
  return c;
}

// Brings a session to its review without a stop or a finalise request, using two cards made by
// hand, so these tests depend on answers, repositories and jobs alone.
class ReviewSessionTest : public MeetingSessionTest {
protected:
  void SetUp() override {
    MeetingSessionTest::SetUp();
    auto deps = dependencies(false);
    deps.jobs = jobs;
    start(std::move(deps));
    ASSERT_TRUE(runUntil([&] { return phase() == MeetingSessionPhase::recording; }));
    // Both cards name sys-1 as their evidence; this gives it the text that a job request later
    // carries.
    update(segment("sys-1", MeetingTrack::system, 0, 1000, "fix the rounding"));
    session->setPhase(MeetingSessionPhase::awaitingReview);
    // In card a the question about an outside effect comes first, so the ordinary one is at index
    // 1. Card b has two candidates, so a choice can be told from a default.
    model->reviewCards.set(
        {card("a", {{"q-ext", "Post it to the team?", true}, {"q-a", "Fix it?"}}, {"/code/a"}),
         card("b", {{"q-b", "Add a test?"}}, {"/code/b", "/code/c"})});
  }
  const MeetingReviewCard& cardOf(const std::string& id) {
    for (const auto& c : model->reviewCards.get())
      if (c.id == id)
        return c;
    // An unknown ID ends the test with its name instead of comparing against an empty card.
    throw std::runtime_error("no card " + id);
  }
  MeetingAgentJob job(std::string id, MeetingAgentJobStatus status) {
    MeetingAgentJob j;
    j.id = std::move(id);
    j.cardID = "a";
    j.repoPath = "/code/a";
    j.status = status;
    return j;
  }

  std::shared_ptr<ScriptedJobs> jobs = std::make_shared<ScriptedJobs>();
};

TEST_F(ReviewSessionTest, AnswersAndRepositoriesAreCheckedAndStoredAtOnce) {
  model->onAnswer("a", "q-ext", MeetingAnswer::yes); // never for an outside effect
  model->onAnswer("a", "q-a", MeetingAnswer::yes);
  model->onAnswer("nope", "q-a", MeetingAnswer::yes);
  model->onAnswer("b", "q-b", MeetingAnswer::no);
  model->onChooseRepo("b", "/etc"); // not a candidate
  model->onChooseRepo("b", "/code/c");
  model->onChooseRepo("a", ""); // skipped
  EXPECT_EQ(cardOf("a").questions[0].answer, MeetingAnswer::unanswered);
  EXPECT_EQ(cardOf("a").questions[1].answer, MeetingAnswer::yes);
  EXPECT_EQ(cardOf("b").questions[0].answer, MeetingAnswer::no);
  EXPECT_EQ(cardOf("b").chosenRepoPath, std::optional<std::string>("/code/c"));
  // A skipped repository is stored as an empty path, which differs from nullopt, where the user
  // has not chosen yet.
  EXPECT_EQ(cardOf("a").chosenRepoPath, std::optional<std::string>(""));
  // The clock has not moved since the answers, so a save that waits its two seconds could not have
  // written them.
  EXPECT_EQ(savedSnapshot().reviewCards, model->reviewCards.get()) << "saved without waiting";

  // Nothing approved has a repository: the submit starts nothing and ends the review.
  model->onSubmitReview();
  // Card a is approved but skipped its repository, and card b was answered no.
  EXPECT_TRUE(jobs->starts.empty());
  EXPECT_EQ(phase(), MeetingSessionPhase::completed);
  EXPECT_EQ(savedSnapshot().phase, MeetingSessionPhase::completed);
}

TEST_F(ReviewSessionTest, ASubmitStartsOneJobPerPromptAndFollowsItToItsEnd) {
  model->onAnswer("a", "q-a", MeetingAnswer::yes);
  model->onChooseRepo("a", "/code/a");
  model->onAnswer("b", "q-b", MeetingAnswer::yes); // approved, but on no repository
  model->onSubmitReview();
  model->onSubmitReview(); // a second press starts nothing more
  EXPECT_EQ(phase(), MeetingSessionPhase::running);
  ASSERT_EQ(jobs->starts.size(), 1u);
  const MeetingAgentJobRequest& request = jobs->starts[0];
  EXPECT_EQ(request.sessionID, "session-1");
  EXPECT_EQ(request.cardID, "a");
  EXPECT_EQ(request.repoPath, "/code/a");
  EXPECT_EQ(request.task, "Task a");
  // Only the question answered yes is passed on; the unanswered one about an outside effect is
  // left out. The evidence is the text of the segments and not their IDs.
  EXPECT_EQ(request.approvedQuestions, std::vector<std::string>{"Fix it?"});
  EXPECT_EQ(request.evidence, std::vector<std::string>{"fix the rounding"});
  EXPECT_EQ(request.contentHash.size(), 64u);
  // The row shows at once, queued, and the card takes no more answers.
  ASSERT_EQ(model->jobs.get().size(), 1u);
  // The session makes the job's ID itself, so the row can be shown before the launcher has
  // answered.
  EXPECT_EQ(model->jobs.get()[0].id, request.jobID);
  EXPECT_EQ(model->jobs.get()[0].status, MeetingAgentJobStatus::queued);
  EXPECT_EQ(cardOf("a").jobID, std::optional(request.jobID));
  model->onAnswer("a", "q-a", MeetingAnswer::no);
  EXPECT_EQ(cardOf("a").questions[1].answer, MeetingAnswer::yes);

  // The launcher answers with the earlier job that did the same work: the card follows it.
  jobs->answer(Outcome<MeetingAgentJob>::success(job("job-old", MeetingAgentJobStatus::running)));
  clock.runPending();
  EXPECT_EQ(cardOf("a").jobID, std::optional<std::string>("job-old"));
  // The row already shown takes over the new ID. From here on the earlier job is the one that is
  // asked about.
  EXPECT_EQ(model->jobs.get()[0].id, "job-old");
  // Its status is asked every two seconds until it ends.
  clock.advanceSeconds(MeetingSessionCoordinator::jobPollSeconds);
  ASSERT_EQ(jobs->statusAsked, std::vector<std::string>{"job-old"});
  auto done = job("job-old", MeetingAgentJobStatus::succeeded);
  done.resultSummary = "All done";
  jobs->answer(Outcome<MeetingAgentJob>::success(done));
  clock.runPending();
  // The answer to a poll replaces the whole row, including its summary. As this was the only job,
  // its end also completes the review.
  EXPECT_EQ(model->jobs.get()[0], done);
  EXPECT_EQ(phase(), MeetingSessionPhase::completed);
  EXPECT_EQ(savedSnapshot().jobs, model->jobs.get());
  clock.advanceSeconds(10);
  EXPECT_EQ(jobs->statusAsked.size(), 1u) << "no more polls";
}

TEST_F(ReviewSessionTest, ARefusedStartFailsTheJobAndACancelWaitsForTheLauncher) {
  model->onAnswer("a", "q-a", MeetingAnswer::yes);
  model->onChooseRepo("a", "/code/a");
  model->onAnswer("b", "q-b", MeetingAnswer::yes);
  model->onChooseRepo("b", "/code/b");
  model->onSubmitReview();
  ASSERT_EQ(jobs->starts.size(), 2u);
  // Answers go out in the order of the starts: this failure is for card a, and the success below
  // is for card b.
  jobs->answer(Outcome<MeetingAgentJob>::failure(MeetingLiveError::helperUnavailable()));
  auto running = job(jobs->starts[1].jobID, MeetingAgentJobStatus::running);
  jobs->answer(Outcome<MeetingAgentJob>::success(running));
  clock.runPending();
  EXPECT_EQ(model->jobs.get()[0].status, MeetingAgentJobStatus::failed);
  EXPECT_EQ(model->jobs.get()[0].blockers,
            std::vector<std::string>{MeetingLiveError::helperUnavailable().description()});
  // One failed job does not end the review while another is still running.
  EXPECT_EQ(phase(), MeetingSessionPhase::running);

  // Cancel shows at once; the review ends only once the launcher has answered it.
  model->onCancelJob(running.id);
  EXPECT_EQ(model->jobs.get()[1].status, MeetingAgentJobStatus::cancelled);
  EXPECT_EQ(jobs->cancelled, std::vector<std::string>{running.id});
  clock.runPending();
  EXPECT_EQ(phase(), MeetingSessionPhase::running);
  auto cancelled = running;
  cancelled.status = MeetingAgentJobStatus::cancelled;
  // The clock has not moved, so no status call is waiting and this answer goes to the cancel.
  jobs->answer(Outcome<MeetingAgentJob>::success(cancelled));
  clock.runPending();
  EXPECT_EQ(phase(), MeetingSessionPhase::completed);
  model->onCancelJob(running.id); // an ended job is not cancelled again
  EXPECT_EQ(jobs->cancelled.size(), 1u);
}

TEST_F(ReviewSessionTest, ActionCardsAreConfirmedEditedAndDismissedForGood) {
  // SetUp() left the session in review; this test handles insight cards as they come up during a
  // meeting.
  session->setPhase(MeetingSessionPhase::recording);
  session->applyInsightOps(0,
                           {upsert("a1", "Fix the rounding", "sys-1"),
                            upsert("d1", "Ship on Friday", "sys-1", MeetingInsightKind::decision)});
  // Returns a copy taken at the time of the call, so each check has to ask again. An unknown ID
  // gives a blank insight, which fails the comparisons that follow.
  auto insight = [&](const std::string& id) {
    for (const auto& i : model->insights.get())
      if (i.id == id)
        return i;
    return MeetingInsight{};
  };
  model->onConfirmInsight("a1");
  EXPECT_EQ(insight("a1").status, MeetingInsightStatus::confirmed);
  EXPECT_TRUE(insight("a1").userLocked);
  model->onEditInsight("a1", "   ");
  EXPECT_EQ(insight("a1").text, "Fix the rounding") << "a blank edit is dropped";
  // The edit is trimmed, and the status moves from confirmed to changed.
  model->onEditInsight("a1", " Fix the rounding and test it ");
  EXPECT_EQ(insight("a1").text, "Fix the rounding and test it");
  EXPECT_EQ(insight("a1").status, MeetingInsightStatus::changed);
  model->onDismissInsight("d1");
  EXPECT_EQ(insight("d1").status, MeetingInsightStatus::withdrawn);
  model->onConfirmInsight("d1"); // a dismissed card stays dismissed
  EXPECT_EQ(insight("d1").status, MeetingInsightStatus::withdrawn);
  // Each of these actions has been saved although the clock did not move.
  EXPECT_EQ(savedSnapshot().insights, model->insights.get());

  // Later analysis does not overrule the user.
  session->applyInsightOps(1,
                           {upsert("a1", "Something else", "sys-1"),
                            upsert("d1", "Ship on Friday", "sys-1", MeetingInsightKind::decision)});
  EXPECT_EQ(insight("a1").text, "Fix the rounding and test it");
  EXPECT_EQ(insight("d1").status, MeetingInsightStatus::withdrawn);
}

} // namespace
