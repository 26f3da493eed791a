#include "app/meetings/MeetingSessionCoordinator.h"

#include "base/ManualClock.h"
#include "base/tests/RunUntil.h"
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

class ScriptedTranscriber final : public MeetingStreamingTranscribing {
public:
  std::shared_ptr<MeetingTranscriptUpdateStream> updates() const override { return stream; }
  void start() override {
    if (startGate.valid())
      startGate.wait();
  }
  void append(const MeetingAudioChunk&) override { ++appended; }
  void finish() override {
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

class ScriptedDiariser final : public MeetingDiarising {
public:
  void append(const MeetingAudioChunk&) override { ++appended; }
  void reset() override {}
  std::vector<MeetingSpeakerTurn> finish() override {
    if (fails)
      throw MeetingLiveError::helper("The diariser stopped.");
    return finalTurns;
  }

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
    analysed.push_back(request);
    return {};
  }
  Cancellable insights(MeetingInsightsRequest, Completion<MeetingInsightsResponse>) override {
    return {};
  }
  Cancellable questions(MeetingQuestionsRequest request,
                        Completion<MeetingQuestionsResponse> done) override {
    asked.push_back(request);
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
    if (digestFails)
      done(Outcome<MeetingOnDeviceDigest>::failure(MeetingLiveError::helper("busy")));
    else
      done(Outcome<MeetingOnDeviceDigest>::success(digest));
  }
  void meetingTitle(std::string outline, Cancellable, Answer<std::string> done) override {
    outlines.push_back(outline);
    if (title)
      done(Outcome<std::string>::success(*title));
  }

  MeetingOnDeviceDigest digest{"Release plan", "We agreed the date.", {}, {}};
  bool digestFails = false;
  std::optional<std::string> title; // none: the model never answers
  std::vector<std::string> slices;
  std::vector<std::string> outlines;
};

MeetingTranscriptSegment segment(std::string id, MeetingTrack track, int64_t startMs,
                                 int64_t endMs, std::string text, bool isFinal = true) {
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
  create.topicID = id;
  create.title = std::move(title);
  create.projectHint = std::move(projectHint);
  MeetingTopicOp assign;
  assign.topicID = std::move(id);
  assign.segmentIDs = std::move(segments);
  return {create, assign};
}

class MeetingSessionTest : public ::testing::Test {
protected:
  void SetUp() override {
    clock.setWallNow(WallTime(std::chrono::seconds(1'800'000'000)));
    model->sessionID.set("session-1");
    model->startedAt.set(clock.wallNow());
    analysis->finaliseReply = Outcome<MeetingFinaliseResponse>::success({});
    analysis->questionsReply = Outcome<MeetingQuestionsResponse>::success({});
    store = std::make_shared<MeetingSessionStore>(
        temp.path() / "MeetingSessions", [this](int folder, const char* from, const char* to) {
          if (diskFull) {
            errno = ENOSPC;
            return -1;
          }
          ++writes;
          return ::renameat(folder, from, folder, to);
        });
  }
  void TearDown() override {
    session.reset();
    clock.runPending();
  }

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
    deps.now = &clock;
    deps.sleep = &clock;
    return deps;
  }

  void start(MeetingSessionDependencies deps) {
    session = MeetingSessionCoordinator::start(model, std::move(deps), nullptr);
  }
  void startRecording(bool pipelines = true) {
    start(dependencies(pipelines));
    ASSERT_TRUE(runUntil([&] { return phase() == MeetingSessionPhase::recording; }));
  }
  template <class Done> bool runUntil(Done done) { return orv::test::runUntil(clock, done); }
  MeetingSessionPhase phase() const { return model->phase.get(); }

  // Stops and waits for the end of finishing, moving the clock past every time limit.
  void stopAndFinish() {
    bool done = false;
    session->stop([&] { done = true; });
    for (int i = 0; i < 60 && !done; ++i)
      if (!orv::test::runUntil(clock, [&] { return done; }, 100ms))
        clock.advanceSeconds(1);
    ASSERT_TRUE(done);
  }
  void update(MeetingTranscriptSegment s) { session->takeUpdate(s.track, {std::move(s)}); }
  MeetingSessionSnapshot savedSnapshot() {
    std::ifstream in(store->sessionDirectory("session-1") / "snapshot.json");
    std::stringstream text;
    text << in.rdbuf();
    auto decoded = meetingJSONDecoder().decode<MeetingSessionSnapshot>(text.str());
    EXPECT_TRUE(decoded);
    return decoded ? *decoded : MeetingSessionSnapshot();
  }

  ManualClock clock;
  orv::test::TempFolder temp;
  std::shared_ptr<MeetingLiveModel> model = std::make_shared<MeetingLiveModel>();
  std::shared_ptr<MeetingSessionStore> store;
  std::shared_ptr<ScriptedAnalysis> analysis = std::make_shared<ScriptedAnalysis>();
  std::shared_ptr<ScriptedRepos> repos = std::make_shared<ScriptedRepos>();
  std::map<MeetingTrack, std::shared_ptr<ScriptedTranscriber>> transcribers;
  std::map<MeetingTrack, std::shared_ptr<ScriptedDiariser>> diarisers;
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
  const int before = writes;
  bool returned = false;
  session->stop([&] { returned = true; });
  EXPECT_TRUE(returned);
  EXPECT_TRUE(session->stopRequested());
  EXPECT_EQ(phase(), MeetingSessionPhase::preparing);
  EXPECT_EQ(writes, before);

  started.set_value();
  ASSERT_TRUE(runUntil([&] { return phase() == MeetingSessionPhase::awaitingReview; }));
  EXPECT_EQ(analysis->finalised.size(), 1u);
  EXPECT_EQ(model->finalisingStep.get(), "Ready to review");
}

TEST_F(MeetingSessionTest, ASecondStopWhileFinishingReturnsAtOnce) {
  analysis->finaliseReply.reset();
  startRecording();
  int firstDone = 0;
  session->stop([&] { ++firstDone; });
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
  EXPECT_EQ(analysis->finalised.size(), 1u);
}

TEST_F(MeetingSessionTest, WithoutPipelinesFinishingGoesStraightToNamingWhoSpoke) {
  startRecording(false);
  EXPECT_EQ(session->pipelineCount(), 0u);
  std::vector<std::pair<double, std::string>> steps;
  model->finalisingStep.changed.connect([&] {
    steps.emplace_back(model->finalisingProgress.get(), model->finalisingStep.get().value_or(""));
  });
  analysis->finaliseReply = Outcome<MeetingFinaliseResponse>::success({});
  stopAndFinish();
  ASSERT_GE(steps.size(), 2u);
  EXPECT_EQ(steps[0], std::make_pair(0.1, std::string("Finishing the transcript")));
  EXPECT_EQ(steps[1], std::make_pair(0.3, std::string("Naming who spoke")));
  EXPECT_EQ(steps.back(), std::make_pair(1.0, std::string("Ready to review")));
  EXPECT_EQ(model->title.get(), "Meeting");
}

TEST_F(MeetingSessionTest, SavesAreGroupedForTwoSecondsAndAPhaseChangeSavesAtOnce) {
  startRecording(false);
  const int start = writes;
  session->scheduleSave();
  clock.advanceSeconds(1);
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
  clock.advanceSeconds(5);
  EXPECT_EQ(writes, start + 2);
}

TEST_F(MeetingSessionTest, AFailedSaveIsShownAndTheNextSaveWritesAgain) {
  startRecording(false);
  diskFull = true;
  session->saveSnapshot();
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
  ASSERT_TRUE(runUntil([&] { return model->segments.get().size() == 1; }));
  EXPECT_EQ(model->segments.get()[0].revision, 0);
  system.onTurns({turn(MeetingTrack::system, "S0", 0, 2000)});
  ASSERT_TRUE(runUntil([&] { return !model->speakers.get().empty(); }));
  EXPECT_EQ(model->segments.get()[0].speakerID, "spk-system-1");
  EXPECT_EQ(model->segments.get()[0].revision, 1);
  session->rebuildSegments();
  EXPECT_EQ(model->segments.get()[0].revision, 1) << "unchanged keeps its revision";
  EXPECT_EQ(model->speakers.get()[0].talkSeconds, 2.0);

  // The microphone's copy of that line is an echo; another line at the same start sorts by ID.
  update(segment("mic-1", MeetingTrack::microphone, 100, 2100, "shall we ship on friday"));
  update(segment("mic-2", MeetingTrack::microphone, 0, 900, "yes"));
  std::vector<std::string> ids;
  for (const auto& s : model->segments.get())
    ids.push_back(s.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"mic-2", "sys-1"}));

  // A turn equal in all five fields is ignored; the same span with an embedding is taken.
  mic.onTurns({turn(MeetingTrack::microphone, "M0", 0, 900)});
  mic.onTurns({turn(MeetingTrack::microphone, "M0", 0, 900)});
  mic.onTurns({turn(MeetingTrack::microphone, "M0", 0, 900, std::vector<float>{1, 0})});
  ASSERT_TRUE(runUntil([&] { return model->segments.get()[0].speakerID == "spk-mic-owner"; }));
  EXPECT_EQ(session->turnCount(), 3u) << "the system turn, M0, and M0 with an embedding";
}

TEST_F(MeetingSessionTest, TheCurrentSpeakerFadesAfterOneAndAHalfSeconds) {
  startRecording(false);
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
  clock.advanceSeconds(31);
  ASSERT_EQ(analysis->analysed.size(), 1u);
  EXPECT_EQ(analysis->analysed[0].newSegments.size(), 1u);
  EXPECT_EQ(analysis->analysed[0].newSegments[0].speakerLabel, "Unknown speaker");
}

TEST_F(MeetingSessionTest, BackendResultsApplyOnlyAtTheirRevisionAndWhileRecording) {
  startRecording(false);
  update(segment("sys-1", MeetingTrack::system, 0, 1000, "hello"));
  session->applyTopicOps(0, {});
  EXPECT_EQ(session->topicStore().revision, 1) << "an empty batch still counts";
  try {
    session->applyTopicOps(0, {});
    FAIL();
  } catch (const MeetingLiveError& error) {
    EXPECT_EQ(error, MeetingLiveError::staleRevision(1, 0));
  }
  MeetingAnalyseResponse stale{5, {}};
  EXPECT_THROW(session->scheduler().applyTopicResponse(stale), MeetingLiveError);
  MeetingInsightsResponse bad{0, {}};
  session->applyInsightOps(0, {});
  EXPECT_THROW(session->scheduler().applyInsightResponse(bad), MeetingLiveError);
  EXPECT_EQ(model->backendStatus.get(), MeetingBackendStatus::live);
  MeetingTopicOp broken;
  broken.type = MeetingTopicOp::OpType::assignSegments;
  broken.topicID = "missing";
  broken.segmentIDs = std::vector<std::string>{"sys-1"};
  session->scheduler().applyTopicResponse({1, {broken}});
  EXPECT_EQ(model->backendStatus.get(), MeetingBackendStatus::delayed);
  EXPECT_EQ(session->topicStore().revision, 1);
}

TEST_F(MeetingSessionTest, DrainingTakesTheLastUpdatesThenTheFinalTurns) {
  startRecording();
  transcribers[MeetingTrack::system]->lastUpdates = {
      {segment("sys-9", MeetingTrack::system, 5000, 6000, "last words")}};
  diarisers[MeetingTrack::system]->finalTurns = {turn(MeetingTrack::system, "S3", 5000, 6000)};
  diarisers[MeetingTrack::microphone]->fails = true;
  std::vector<std::string> steps;
  model->finalisingStep.changed.connect(
      [&] { steps.push_back(model->finalisingStep.get().value_or("")); });
  stopAndFinish();
  ASSERT_EQ(model->segments.get().size(), 1u);
  EXPECT_EQ(model->segments.get()[0].speakerID, "spk-system-1");
  EXPECT_NE(std::find(steps.begin(), steps.end(), "Some speaker labels could not be finalised."),
            steps.end());
  auto saved = savedSnapshot();
  EXPECT_EQ(saved.phase, MeetingSessionPhase::awaitingReview);
  EXPECT_EQ(saved.transcriptWatermarkMs, 6000);
  EXPECT_EQ(saved.noteID, std::nullopt);
  EXPECT_TRUE(saved.managedByPanel);
  EXPECT_EQ(saved, *session->makeSnapshot());
}

} // namespace
