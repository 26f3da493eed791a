/*
 * Drives the analysis scheduler with a manual clock and a recording client, and checks what is
 * sent, when, and how answers change its state. Segments go into the snapshot and through
 * receive(), due work is run, and then the test moves the clock and reads the recorded requests,
 * times and statuses. A batch goes out as an analyse call, and the insights call follows once that
 * has succeeded; the watermark says up to which end time the transcript has been dealt with.
 * Answers come at once or are held, so that a test can stop, destroy or redirect the scheduler
 * while a call is open.
 */
#include "app/meetings/MeetingAnalysisScheduler.h"
#include "base/ManualClock.h"
#include "common/MeetingLiveError.h"

#include <gtest/gtest.h>

#include <deque>

using namespace orv;
using Status = MeetingBackendStatus;
using Ids = std::vector<std::string>;

namespace {

// The text is built from s.id because the parameter id has been moved from by then. It is unique
// per ID.
MeetingTranscriptSegment seg(std::string id, int64_t start, int64_t end,
                             std::optional<std::string> speaker = std::nullopt) {
  MeetingTranscriptSegment s;
  s.id = std::move(id);
  s.startMs = start;
  s.endMs = end;
  s.text = "words of " + s.id;
  s.speakerID = std::move(speaker);
  return s;
}

// Keeps the order, so comparing with a list of IDs checks the sequence as well as the content.
Ids idsOf(const std::vector<MeetingWireSegment>& segments) {
  Ids out;
  for (const auto& s : segments)
    out.push_back(s.id);
  return out;
}

// Records every call with the manual clock's time; answers at once through the reply
// functions, or holds the call when the function gives nothing.
class RecordingClient final : public MeetingAnalysisClienting {
public:
  struct Call {
    std::string endpoint;
    double at; // seconds since the test began
    // A copy of the handle given to the scheduler. Tests read isCancelled() on it after the
    // scheduler cancels its own copy, so copies must share their state.
    Cancellable handle;
  };
  // Both an empty function and one returning nullopt mean that the call is held.
  template <class T> using Reply = std::function<std::optional<Outcome<T>>()>;

  // Reads the clock at once to fix the zero of all recorded times, so the clock must already be
  // constructed.
  explicit RecordingClient(ManualClock& clock) : clock_(clock), start_(clock.now()) {}

  Cancellable analyse(MeetingAnalyseRequest request,
                      Completion<MeetingAnalyseResponse> done) override {
    // The request is stored before answering, since the answer may run the scheduler's completion
    // at once and lead to another call from inside this one.
    analyses.push_back(request);
    return answer("analyse", analyseReply, std::move(done), request.baseRevision);
  }
  Cancellable insights(MeetingInsightsRequest request,
                       Completion<MeetingInsightsResponse> done) override {
    insightCalls.push_back(request);
    return answer("insights", insightsReply, std::move(done), request.baseRevision);
  }
  Cancellable questions(MeetingQuestionsRequest, Completion<MeetingQuestionsResponse>) override {
    // A call here fails the test, and its completion is dropped unanswered.
    ADD_FAILURE() << "questions is not the scheduler's";
    return {};
  }
  Cancellable finalise(MeetingFinaliseRequest, Completion<MeetingFinaliseResponse>) override {
    ADD_FAILURE() << "finalise is not the scheduler's";
    return {};
  }

  std::vector<double> times(const std::string& endpoint) const {
    std::vector<double> out;
    for (const auto& c : calls)
      if (c.endpoint == endpoint)
        out.push_back(c.at);
    return out;
  }

  Reply<MeetingAnalyseResponse> analyseReply;
  Reply<MeetingInsightsResponse> insightsReply;
  std::vector<MeetingAnalyseRequest> analyses;
  std::vector<MeetingInsightsRequest> insightCalls;
  std::vector<Call> calls;
  // Running an entry delivers a success that carries the base revision of its own request. Entries
  // stay in the queue after they have run.
  std::deque<std::function<void()>> held; // answers of held calls, success

private:
  // Shared by both endpoints. The call is recorded first, then answered or held. With an immediate
  // answer, done runs before the handle is returned, so the scheduler must cope with a completion
  // that arrives while it is still making the call.
  template <class T>
  Cancellable answer(const char* endpoint, const Reply<T>& reply, Completion<T> done,
                     int64_t revision) {
    Cancellable handle;
    calls.push_back({endpoint, toSeconds(clock_.now() - start_), handle});
    // Testing the function first matters, because calling an empty std::function throws.
    auto outcome = reply ? reply() : std::nullopt;
    if (outcome)
      done(*outcome);
    else
      held.push_back([done, revision] { done(Outcome<T>::success(T{revision, {}})); });
    return handle;
  }

  ManualClock& clock_;
  TimePoint start_;
};

// Returns an optional so that the lambdas using it match the Reply type; the response is
// default-constructed.
template <class T> std::optional<Outcome<T>> ok() {
  return Outcome<T>::success(T{});
}
// A backend error of the kind that the scheduler retries, as opposed to the stale revision used
// further down.
template <class T> std::optional<Outcome<T>> failed() {
  return Outcome<T>::failure(MeetingLiveError::backend(503, "Server error"));
}

class SchedulerTest : public ::testing::Test {
protected:
  SchedulerTest() {
    client.analyseReply = [] { return ok<MeetingAnalyseResponse>(); };
    client.insightsReply = [] { return ok<MeetingInsightsResponse>(); };
    snapshot.sessionID = "s-1";
    // Gives a copy of the snapshot as it is at that moment, so a test can edit the member between
    // calls and the next request sees the change.
    scheduler.snapshotProvider = [this]() -> std::optional<MeetingSessionSnapshot> {
      return snapshot;
    };
    scheduler.onStatus = [this](Status s) { statuses.push_back(s); };
    scheduler.applyTopicResponse = [this](const MeetingAnalyseResponse&) { ++topicsApplied; };
    scheduler.applyInsightResponse = [this](const MeetingInsightsResponse&) { ++insightsApplied; };
  }

  // Feeds segments the way the session does: into the snapshot and through receive().
  void speak(const std::vector<MeetingTranscriptSegment>& segments) {
    // The snapshot gets the segment before the scheduler does, so a send set off by receive()
    // finds it in both places.
    for (const auto& s : segments) {
      snapshot.segments.push_back(s);
      scheduler.receive(s);
    }
    // Runs what is due now without moving the clock, which is why sends made from here carry the
    // current time.
    clock.runPending();
  }

  // The order of these three matters: the client reads the clock in its constructor, and the
  // scheduler keeps using both.
  ManualClock clock;
  RecordingClient client{clock};
  MeetingAnalysisScheduler scheduler{client, clock, clock};
  MeetingSessionSnapshot snapshot;
  std::vector<Status> statuses;
  int topicsApplied = 0;
  int insightsApplied = 0;
};

} // namespace

TEST_F(SchedulerTest, ANewSessionWaitsForTwentySecondsOfSpeech) {
  // 19,999 ms of speech: the overlap counts once.
  speak({seg("a", 0, 10'000), seg("b", 5'000, 19'999), seg("c", 1'000, 2'000)});
  // Adding the plain lengths would give 10,000 + 14,999 + 1,000 = 25,999 ms and pass the limit, so
  // the silence shows that the union is measured. Two minutes on the clock change nothing, as only
  // speech counts.
  clock.advanceSeconds(120);
  EXPECT_TRUE(client.calls.empty());

  // One more millisecond makes 20,000 and the batch leaves at once, still at 120 s.
  speak({seg("d", 19'999, 20'000)});
  EXPECT_EQ(client.times("analyse"), (std::vector<double>{120}));
  EXPECT_EQ(client.times("insights"), (std::vector<double>{120}));
  // The batch is ordered by end time, not arrival: 2,000, 10,000, 19,999, 20,000.
  EXPECT_EQ(idsOf(client.analyses[0].newSegments), (Ids{"c", "a", "b", "d"}));
  // A request carries the watermark from before its batch. Only after success does it move to the
  // last end, 20,000.
  EXPECT_EQ(client.analyses[0].transcriptWatermarkMs, 0);
  EXPECT_TRUE(client.analyses[0].contextSegments.empty());
  EXPECT_EQ(topicsApplied, 1);
  EXPECT_EQ(insightsApplied, 1);
  EXPECT_EQ(statuses, (std::vector<Status>{Status::live}));
  EXPECT_EQ(scheduler.transcriptWatermarkMs(), 20'000);
}

TEST_F(SchedulerTest, AResumedSessionSendsAtOnceWithItsPayload) {
  // A stored watermark above zero marks a resumed session, which skips the wait for 20 s of
  // speech. Many later tests set it to 1 just for that.
  snapshot.transcriptWatermarkMs = 100'000;
  MeetingSpeaker owner{"spk-mic-owner",
                       MeetingTrack::microphone,
                       0,
                       std::nullopt,
                       MeetingSpeakerNameSource::unknown,
                       true,
                       0};
  MeetingSpeaker bea{"spk-system-1",
                     MeetingTrack::system,
                     1,
                     std::string("Bea"),
                     MeetingSpeakerNameSource::unknown,
                     false,
                     0};
  MeetingSpeaker other{"spk-system-2",
                       MeetingTrack::system,
                       2,
                       std::nullopt,
                       MeetingSpeakerNameSource::unknown,
                       false,
                       0};
  snapshot.speakers = {owner, bea, other};
  MeetingCalendarContext calendar;
  calendar.attendees = {{"Ada", std::nullopt, true}, {"Bea", std::nullopt, false}};
  snapshot.calendar = calendar;
  MeetingTopic live, merged;
  live.id = "t1";
  // The topic is sent with the end of its later episode, 90,000, as the time it was last touched.
  live.episodes = {{1'000, 5'000}, {60'000, 90'000}};
  merged.id = "t2";
  // A topic that points to another as its canonical one is left out of the request, so only t1 is
  // sent.
  merged.canonicalID = "t1";
  snapshot.topics = {live, merged};
  // The two halves count revisions separately: analyse sends 4 as its base and insights sends 9.
  snapshot.topicRevision = 4;
  snapshot.insightRevision = 9;
  MeetingInsight action;
  action.id = "i1";
  // "gone" matches no segment and is dropped from the evidence. "old1" is still found, although
  // the limit on context segments keeps it out of the context.
  action.evidenceSegmentIDs = {"old1", "gone"};
  snapshot.insights = {action};
  // Context: final segments ending within the 90 s before the watermark.
  snapshot.segments = {seg("older", 0, 10'000), seg("old1", 10'000, 10'001)};
  // These 22 and "edge" make 23 candidates for a context limited to 20. The latest are kept:
  // "edge" and the 19 from ctx3 to ctx21.
  for (int i = 0; i < 22; ++i)
    snapshot.segments.push_back(seg("ctx" + std::to_string(i), 20'000 + i, 30'000 + i));
  snapshot.segments.push_back(seg("edge", 90'000, 100'000));

  speak({seg("n1", 100'000, 100'500, std::string("spk-mic-owner")),
         seg("n2", 100'100, 100'600, std::string("spk-system-1")),
         seg("n3", 100'200, 100'700, std::string("spk-system-2")),
         seg("n4", 100'300, 100'800, std::string("nobody"))});

  ASSERT_EQ(client.analyses.size(), 1u) << "no 20 s wait after a stored watermark";
  const auto& a = client.analyses[0];
  EXPECT_EQ(a.sessionID, "s-1");
  EXPECT_EQ(a.baseRevision, 4);
  EXPECT_EQ(a.transcriptWatermarkMs, 100'000);
  EXPECT_EQ(idsOf(a.newSegments), (Ids{"n1"}))
      << "the first segment started the batch; the rest come with the next";
  EXPECT_EQ(a.newSegments[0].speakerLabel, "You");
  ASSERT_EQ(a.contextSegments.size(), 20u);
  EXPECT_EQ(a.contextSegments.front().id, "ctx3");
  EXPECT_EQ(a.contextSegments.back().id, "edge");
  EXPECT_EQ(a.attendeeNames, (Ids{"Ada", "Bea"}));
  ASSERT_EQ(a.topics.size(), 1u);
  EXPECT_EQ(a.topics[0].lastTouchedMs, 90'000);
  // A label is "You" for the owner, else the speaker's name, else "Speaker" with the number. A
  // segment whose speaker ID is not in the list gets "Unknown speaker", as n4 shows below.
  ASSERT_EQ(a.speakers.size(), 3u);
  EXPECT_EQ(a.speakers[0].label, "You");
  EXPECT_EQ(a.speakers[1].label, "Bea");
  EXPECT_EQ(a.speakers[2].label, "Speaker 2");

  ASSERT_EQ(client.insightCalls.size(), 1u);
  const auto& in = client.insightCalls[0];
  EXPECT_EQ(in.baseRevision, 9);
  ASSERT_EQ(in.insights.size(), 1u);
  EXPECT_EQ(idsOf(in.insights[0].evidence), (Ids{"old1"}));

  // Segments that arrived after the first send wait for the 30 s spacing between batches and then
  // go together.
  clock.advanceSeconds(30);
  ASSERT_EQ(client.analyses.size(), 2u);
  const auto& next = client.analyses[1];
  // The first batch held only n1, so the watermark stands at its end, 100,500.
  EXPECT_EQ(next.transcriptWatermarkMs, 100'500);
  EXPECT_EQ(idsOf(next.newSegments), (Ids{"n2", "n3", "n4"}));
  EXPECT_EQ(next.newSegments[1].speakerLabel, "Speaker 2");
  EXPECT_EQ(next.newSegments[2].speakerLabel, "Unknown speaker");
  EXPECT_EQ(next.newSegments[0].speakerLabel, "Bea");
  EXPECT_EQ(client.times("analyse"), (std::vector<double>{0, 30}));
}

TEST_F(SchedulerTest, LargeBacklogGoesInBatchesOf200WithTheBoundaryRemainder) {
  for (int i = 1; i <= 450; ++i) {
    // Segments 200 to 204 share the end 200,000 while the rest end at i * 1000, so the cut after
    // 200 segments falls inside a group with equal ends.
    int64_t end = (i >= 200 && i <= 204) ? 200'000 : i * 1000;
    snapshot.segments.push_back(seg("s" + std::to_string(1000 + i), end - 900, end));
  }
  std::vector<int64_t> watermarks;
  scheduler.onWatermarkAdvanced = [&](int64_t w) { watermarks.push_back(w); };
  // Nothing is passed to receive(), so the backlog has to be picked up from the snapshot. It holds
  // far more than 20 s of speech, so the first batch goes at once.
  scheduler.tick();
  clock.runPending();
  // The last batch leaves at 90 s; the remaining time shows that no empty batch follows.
  clock.advanceSeconds(200);

  std::vector<size_t> sizes;
  std::vector<int64_t> sentWatermarks;
  for (const auto& a : client.analyses) {
    sizes.push_back(a.newSegments.size());
    sentWatermarks.push_back(a.transcriptWatermarkMs);
  }
  // A watermark of 200,000 alone would lose s1201 to s1204, which end exactly there. They go as a
  // batch of 4, then s1205 to s1404 make 200 and the last 46 follow, 450 in all.
  EXPECT_EQ(sizes, (std::vector<size_t>{200, 4, 200, 46}));
  // The batch of 4 repeats the watermark 0, because its segments end at 200,000 and would not lie
  // beyond that value.
  EXPECT_EQ(sentWatermarks, (std::vector<int64_t>{0, 0, 200'000, 404'000}));
  EXPECT_EQ(client.analyses[1].newSegments.front().id, "s1201");
  EXPECT_EQ(client.analyses[2].newSegments.front().id, "s1205");
  EXPECT_EQ(client.times("analyse"), (std::vector<double>{0, 30, 60, 90}));
  EXPECT_EQ(client.times("insights"), (std::vector<double>{0, 30, 60, 90}));
  // The callback runs after each successful batch, even when the value stays the same, as it does
  // for the batch of 4.
  EXPECT_EQ(watermarks, (std::vector<int64_t>{200'000, 200'000, 404'000, 450'000}));
}

TEST_F(SchedulerTest, FailuresBackOffAndReportTheStatus) {
  int failuresLeft = 4;
  client.analyseReply = [&] {
    return failuresLeft-- > 0 ? failed<MeetingAnalyseResponse>() : ok<MeetingAnalyseResponse>();
  };
  snapshot.transcriptWatermarkMs = 1;
  speak({seg("a", 0, 5'000)});
  clock.advanceSeconds(300);

  // The waits after successive failures are 5, 10, 60 and 60 s, giving sends at 0, 5, 15, 75 and
  // 135.
  EXPECT_EQ(client.times("analyse"), (std::vector<double>{0, 5, 15, 75, 135}));
  // The first two failures in a row report delayed, the third and fourth offline, and the success
  // live.
  EXPECT_EQ(statuses, (std::vector<Status>{Status::delayed, Status::delayed, Status::offline,
                                           Status::offline, Status::live}));
  EXPECT_EQ(scheduler.transcriptWatermarkMs(), 5'000);

  // The count starts again: one failure is only delayed. A failed insight half retries alone.
  statuses.clear();
  int insightFailures = 1;
  client.insightsReply = [&] {
    return insightFailures-- > 0 ? failed<MeetingInsightsResponse>()
                                 : ok<MeetingInsightsResponse>();
  };
  speak({seg("b", 5'000, 6'000)});
  clock.advanceSeconds(60);
  // Segment b is sent at 300 at once, as the last batch is more than 30 s back. Its insights call
  // fails and is repeated after 5 s, at 305, with no new analyse call.
  EXPECT_EQ(client.times("analyse"), (std::vector<double>{0, 5, 15, 75, 135, 300}));
  EXPECT_EQ(client.times("insights"), (std::vector<double>{135, 300, 305}));
  EXPECT_EQ(statuses, (std::vector<Status>{Status::delayed, Status::live}));
  EXPECT_EQ(scheduler.transcriptWatermarkMs(), 6'000);
}

TEST_F(SchedulerTest, AStaleRevisionIsResentOnceThenWaits) {
  int stale = 1;
  // The apply callback rejects an answer by throwing a stale revision error. The counter makes the
  // first answers fail and later ones pass.
  scheduler.applyTopicResponse = [&](const MeetingAnalyseResponse& r) {
    if (stale-- > 0)
      throw MeetingLiveError::staleRevision(snapshot.topicRevision, r.baseRevision);
    ++topicsApplied;
  };
  snapshot.transcriptWatermarkMs = 1;
  speak({seg("a", 0, 5'000)});
  // Both sends are at 0 s: the original and its immediate repeat. As the repeat is accepted, the
  // status goes straight to live.
  EXPECT_EQ(client.times("analyse"), (std::vector<double>{0, 0}));
  EXPECT_EQ(topicsApplied, 1);
  EXPECT_EQ(statuses, (std::vector<Status>{Status::live}));

  // Stale twice: no failure counted, delayed, retried 30 s later.
  stale = 2;
  statuses.clear();
  speak({seg("b", 5'000, 6'000)});
  clock.advanceSeconds(30);
  // Segment b waits for the spacing and goes out at 30; its one immediate repeat is stale too, so
  // the scheduler stops repeating and tries again at 60.
  EXPECT_EQ(client.times("analyse"), (std::vector<double>{0, 0, 30, 30}));
  EXPECT_EQ(statuses, (std::vector<Status>{Status::delayed}));
  clock.advanceSeconds(30);
  EXPECT_EQ(client.times("analyse"), (std::vector<double>{0, 0, 30, 30, 60}));
  EXPECT_EQ(statuses, (std::vector<Status>{Status::delayed, Status::live}));
}

TEST_F(SchedulerTest, StopWhileWaitingEndsEverything) {
  snapshot.transcriptWatermarkMs = 1;
  speak({seg("a", 0, 5'000)});
  speak({seg("b", 5'000, 6'000)});
  // Segment b came within 30 s of the first batch, so one timer is waiting to send it.
  ASSERT_EQ(clock.pendingTimers(), 1u);
  statuses.clear();
  scheduler.stop();
  // After stop() neither new segments nor a tick may start work again.
  speak({seg("c", 6'000, 7'000)});
  scheduler.tick();
  clock.advanceSeconds(120);
  EXPECT_EQ(client.analyses.size(), 1u);
  EXPECT_TRUE(statuses.empty());
  EXPECT_TRUE(scheduler.isStopped());
}

TEST_F(SchedulerTest, StopWhileSendingDropsTheAnswer) {
  client.analyseReply = {}; // held
  snapshot.transcriptWatermarkMs = 1;
  speak({seg("a", 0, 5'000)});
  ASSERT_EQ(client.held.size(), 1u);
  scheduler.stop();
  EXPECT_TRUE(client.calls[0].handle.isCancelled());
  // Cancelling the handle does not keep an answer from arriving, so the scheduler has to ignore it
  // itself: nothing is applied, no insights call follows and the watermark stays at 1.
  client.held.front()();
  clock.advanceSeconds(120);
  EXPECT_EQ(topicsApplied, 0);
  EXPECT_EQ(client.insightCalls.size(), 0u);
  EXPECT_TRUE(statuses.empty());
  EXPECT_EQ(scheduler.transcriptWatermarkMs(), 1);
}

TEST_F(SchedulerTest, AnAnswerAfterTheSchedulerIsGoneIsDropped) {
  client.analyseReply = {};
  snapshot.transcriptWatermarkMs = 1;
  // A scheduler of its own, apart from the fixture's, so that the test can destroy it while its
  // call is open.
  auto owned = std::make_unique<MeetingAnalysisScheduler>(client, clock, clock);
  owned->snapshotProvider = [this] { return std::optional(snapshot); };
  owned->onStatus = [this](Status s) { statuses.push_back(s); };
  // The segment is not put in the snapshot; what receive() took in is enough for a batch.
  owned->receive(seg("a", 0, 5'000));
  clock.runPending();
  ASSERT_EQ(client.held.size(), 1u);
  owned.reset();
  EXPECT_TRUE(client.calls[0].handle.isCancelled());
  // The completion now runs with its scheduler gone, so it must find that out before touching any
  // member.
  client.held.front()();
  clock.advanceSeconds(60);
  EXPECT_TRUE(statuses.empty());
}

TEST_F(SchedulerTest, AnotherSessionsSnapshotStopsTheScheduler) {
  client.analyseReply = {};
  snapshot.transcriptWatermarkMs = 1;
  speak({seg("a", 0, 5'000)});
  // The session changes while the call is open. The answer belongs to the old session, so it is
  // dropped and the scheduler stops for good instead of applying it to the new one.
  snapshot.sessionID = "s-2";
  client.held.front()();
  clock.runPending();
  EXPECT_TRUE(scheduler.isStopped());
  EXPECT_EQ(topicsApplied, 0);
  EXPECT_TRUE(statuses.empty());
}

TEST_F(SchedulerTest, RevisionsOfReceivedSegments) {
  snapshot.transcriptWatermarkMs = 1;
  // This first batch starts the 30 s spacing, which keeps b waiting while its revisions arrive.
  scheduler.receive(seg("a", 0, 5'000));
  clock.runPending();
  ASSERT_EQ(client.analyses.size(), 1u);

  // An equal revision replaces the stored copy; a lower one is ignored.
  auto first = seg("b", 5'000, 6'000);
  first.revision = 1;
  auto same = first;
  same.text = "new words";
  auto lower = first;
  lower.revision = 0;
  lower.text = "old words";
  for (const auto& s : {first, same, lower})
    scheduler.receive(s);
  clock.advanceSeconds(30);
  ASSERT_EQ(client.analyses.size(), 2u);
  // Three arrivals with the ID b leave one segment, with the text of the second: revisions 1 and 1
  // replace, 0 does not.
  ASSERT_EQ(client.analyses[1].newSegments.size(), 1u);
  EXPECT_EQ(client.analyses[1].newSegments[0].text, "new words");
}
