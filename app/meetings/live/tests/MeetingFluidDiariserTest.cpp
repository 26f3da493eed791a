/*
 * Tests the diariser with a scripted engine, first the session alone and then the diariser around
 * it. Session tests set a whole State, call run() and check the turns, the labels and how far
 * settled has moved. Diariser tests feed it chunks, or hold the engine inside a run with promises
 * so that reset() replaces the session at a known moment. Positions are samples at 16 kHz, engine
 * times are seconds and turns are in milliseconds.
 */
#include "app/meetings/live/MeetingFluidDiariser.h"
#include "common/MeetingLiveError.h"
#include "platform/diarisation/MeetingFluidDiariserEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <future>
#include <thread>

namespace orv {
namespace {

using Segments = std::vector<SpeakerDiarisationSegment>;
using Session = MeetingFluidDiariserSession;

// An engine that answers with a script and counts its runs.
struct ScriptedEngine {
  Segments answer;
  std::atomic<int> runs{0};
  std::function<void()> during; // runs inside the diarisation
  bool fail = false;
  Session::Diarise diarise() {
    // The script is read at each run, so a test may change answer, fail or during after it has
    // built the session. The engine must outlive that session.
    return [this](const std::vector<float>&) {
      ++runs;
      // Comes before the failure, so a test can replace the session while a run that is about to
      // fail is under way.
      if (during)
        during();
      if (fail)
        throw MeetingLiveError::helper("Speaker analysis failed");
      return answer;
    };
  }
};

// The audio is all zeros, so the eligible ranges alone say where speech is. The default range
// covers every position these tests use.
Session::State state(int64_t start, size_t samples, int64_t settled,
                     std::vector<Session::Range> eligible = {{0, 1000000}}) {
  Session::State s;
  s.audio.assign(samples, 0.0f);
  s.start = start;
  s.end = start + int64_t(samples);
  s.settled = settled;
  s.speechEligible = std::move(eligible);
  return s;
}

// Vectors on different axes have a cosine similarity of 0, so they count as different voices.
std::vector<float> unit(size_t axis, size_t dims = 4) {
  std::vector<float> v(dims, 0.0f);
  v[axis] = 1.0f;
  return v;
}

TEST(MeetingFluidDiariserSessionTest, RunTargets) {
  struct Case {
    int64_t end, settled;
    bool final;
    std::vector<Session::Range> eligible;
    int64_t settledAfter;
    int runs;
  };
  // A run that is not final aims 48,000 samples behind the end: 100,000 gives 52,000, but 60,000
  // gives 12,000, which lies before the settled 40,000 and changes nothing. A final run aims at
  // the end itself. A stretch without speech is settled without asking the engine.
  const Case cases[] = {
      {100000, 40000, false, {{0, 1000000}}, 52000, 1}, // 3 s behind the end
      {60000, 40000, false, {{0, 1000000}}, 40000, 0},  // nothing settles yet
      {60000, 60000, true, {{0, 1000000}}, 60000, 0},   // all settled already
      {60000, 20000, true, {{0, 10000}}, 60000, 0},     // no speech in the stretch
  };
  for (const auto& c : cases) {
    ScriptedEngine engine;
    Session session(MeetingTrack::microphone, engine.diarise());
    session.setState(state(0, size_t(c.end), c.settled, c.eligible));
    // The script's answer is empty, so there are no turns even where the engine runs; only settled
    // and the run count tell the cases apart.
    EXPECT_TRUE(session.run(c.final).empty());
    EXPECT_EQ(session.state().settled, c.settledAfter) << c.end << " " << c.settled;
    EXPECT_EQ(engine.runs.load(), c.runs) << c.end << " " << c.settled;
  }
}

TEST(MeetingFluidDiariserSessionTest, AFinalRunPlacesTurnsOnTheTrack) {
  ScriptedEngine engine;
  engine.answer = {{"a", unit(0), 1.0f, 2.5f}};
  Session session(MeetingTrack::system, engine.diarise());
  session.setState(state(160000, 80000, 160000));
  auto turns = session.run(true);
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_EQ(turns[0].track, MeetingTrack::system);
  EXPECT_EQ(turns[0].localLabel, "L1");
  // The window starts at sample 160,000, which is 10,000 ms, so 1.0 s and 2.5 s in the engine's
  // answer become 11,000 and 12,500 ms.
  EXPECT_EQ(turns[0].startMs, 11000);
  EXPECT_EQ(turns[0].endMs, 12500);
  EXPECT_EQ(turns[0].embedding, unit(0));
  // Settled moves to the end of the window, 160,000 + 80,000, and not just to the end of the last
  // turn.
  EXPECT_EQ(session.state().settled, 240000);
}

TEST(MeetingFluidDiariserSessionTest, OneVoiceNeverOverlapsItselfAndOthersMay) {
  ScriptedEngine engine;
  engine.answer = {{"a", unit(0), 0.0f, 2.0f},
                   {"a", unit(0), 1.0f, 3.0f},
                   {"b", unit(1), 1.5f, 2.5f},
                   {"c", {NAN, 1, 0, 0}, 0.0f, 1.0f}, // unusable embedding
                   {"d", unit(2), NAN, 1.0f}};        // unusable time
  Session session(MeetingTrack::microphone, engine.diarise());
  session.setState(state(0, 64000, 0));
  auto turns = session.run(true);
  // The two segments with NaN are left out. The other three come back ordered by their start after
  // clipping.
  ASSERT_EQ(turns.size(), 3u);
  EXPECT_EQ((std::pair{turns[0].startMs, turns[0].endMs}), (std::pair{int64_t(0), int64_t(2000)}));
  EXPECT_EQ(turns[1].localLabel, "L2");
  EXPECT_EQ((std::pair{turns[1].startMs, turns[1].endMs}),
            (std::pair{int64_t(1500), int64_t(2500)}));
  // The second segment of this voice overlapped its first by a second, so its start moves from
  // 1,000 to 2,000 ms, which places it after the other voice's turn at 1,500.
  EXPECT_EQ(turns[2].localLabel, "L1");
  EXPECT_EQ((std::pair{turns[2].startMs, turns[2].endMs}),
            (std::pair{int64_t(2000), int64_t(3000)}));
}

TEST(MeetingFluidDiariserSessionTest, CentroidsKeepLabelsAcrossRuns) {
  ScriptedEngine engine;
  Session session(MeetingTrack::microphone, engine.diarise());
  auto s = state(0, 64000, 0);
  s.centroids = {unit(0), unit(1)};
  s.centroidWeights = {1, 1};
  session.setState(s);
  std::vector<float> close = {0.9f, 0.3f, 0.0f, 0.0f}; // 0.95 to L1
  // The engine's own names carry no meaning between runs: x becomes L1 through its embedding,
  // while y has a similarity of 0 to both centroids and opens L3.
  engine.answer = {{"x", close, 0.0f, 1.0f}, {"y", unit(2), 2.0f, 3.0f}};
  auto turns = session.run(true);
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_EQ(turns[0].localLabel, "L1");
  EXPECT_EQ(turns[1].localLabel, "L3"); // a third voice
  EXPECT_EQ(session.state().centroids.size(), 3u);

  // A centroid of 2 s updated with 1 s of another embedding: 2/3 old and 1/3 new.
  Session plain(MeetingTrack::microphone, engine.diarise());
  // A new session has no centroid to match, so this call adds one. It brings no weight of its own:
  // the two updates make 2 + 1 = 3.
  size_t label = plain.matchCentroid(unit(0));
  plain.updateCentroid(label, unit(0), 2.0f);
  plain.updateCentroid(label, unit(1), 1.0f);
  auto c = plain.state().centroids[label];
  EXPECT_NEAR(c[0], 2.0 / 3, 1e-6);
  EXPECT_NEAR(c[1], 1.0 / 3, 1e-6);
  EXPECT_NEAR(plain.state().centroidWeights[label], 3.0, 1e-6);
}

TEST(MeetingFluidDiariserSessionTest, AcquireServesCallersInArrivalOrder) {
  ScriptedEngine engine;
  Session session(MeetingTrack::microphone, engine.diarise());
  // Held by the test thread, so that the three threads below have to queue.
  session.acquire();
  std::vector<int> order;
  std::mutex orderLock;
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&, i] {
      session.acquire();
      {
        std::lock_guard guard(orderLock);
        order.push_back(i);
      }
      session.release();
    });
    // Without this wait the scheduler would decide who arrives first, and the expected order would
    // be a matter of luck.
    while (session.waiting() < size_t(i) + 1) // arrive in turn
      std::this_thread::yield();
  }
  // One release lets in the first waiter; each waiter's own release then lets in the next.
  session.release();
  for (auto& t : waiters)
    t.join();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST(MeetingFluidDiariserTest, IntakeRunsEveryStepAndHandsOverSettledTurns) {
  ScriptedEngine engine;
  // The segment is far longer than the audio, so the turns have to be cut to what was really
  // heard.
  engine.answer = {{"a", unit(0), 0.0f, 100.0f}};
  std::vector<std::vector<MeetingSpeakerTurn>> batches;
  MeetingFluidDiariser diariser(
      MeetingTrack::microphone,
      [&] {
        return std::make_shared<Session>(MeetingTrack::microphone, engine.diarise(), 16000, 64000);
      },
      [&](std::vector<MeetingSpeakerTurn> turns) { batches.push_back(std::move(turns)); });
  // 6 s of loud audio at 48 kHz, then 1 s of gap padding.
  std::vector<float> loud(4800);
  for (size_t i = 0; i < loud.size(); ++i)
    loud[i] = 0.3f * std::sin(float(i) * 0.2f);
  for (int i = 0; i < 60; ++i)
    diariser.append({MeetingTrack::microphone, loud, 48000, int64_t(i) * 4800, false});
  diariser.append({MeetingTrack::microphone, std::vector<float>(48000, 0.0f), 48000, 288000, true});
  auto s = diariser.session()->state();
  // 7 s at 16 kHz are 112,000 samples, whatever the rate of the chunks.
  EXPECT_EQ(s.end, 112000);
  EXPECT_EQ(s.start, 112000 - 64000); // the window keeps the newest 4 s
  ASSERT_FALSE(s.speechEligible.empty());
  EXPECT_LE(s.speechEligible.back().second, 96000); // padding is silence
  EXPECT_GE(engine.runs.load(), 4);
  ASSERT_FALSE(batches.empty());
  EXPECT_EQ(batches[0].front().startMs, 0);
  auto last = diariser.finish();
  ASSERT_FALSE(last.empty());
  // Speech ends at 6 s, so the last turn must not reach into the padding, although the scripted
  // segment does.
  EXPECT_LE(last.back().endMs, 6000);
  EXPECT_EQ(diariser.session()->state().settled, 112000);
}

TEST(MeetingFluidDiariserTest, FinishFailsOnlyForTheCurrentSession) {
  ScriptedEngine engine;
  engine.fail = true;
  MeetingFluidDiariser diariser(
      MeetingTrack::system,
      [&] { return std::make_shared<Session>(MeetingTrack::system, engine.diarise()); }, nullptr);
  diariser.session()->setState(state(0, 32000, 0));
  try {
    diariser.finish();
    ADD_FAILURE() << "no error";
  } catch (const MeetingLiveError& e) {
    EXPECT_EQ(e, MeetingLiveError::helper("Speaker analysis failed"));
  }
  // A failed run leaves its stretch unsettled. The second finish below needs that: with everything
  // settled the engine would not run and inRun would never be set.
  EXPECT_EQ(diariser.session()->state().settled, 0);

  // Replaced while its run fails: the finish returns no turns.
  std::promise<void> inRun, replaced;
  // Signals that the run has begun, then holds it until the session is replaced. Each promise can
  // be set only once, so this serves a single run.
  engine.during = [&] {
    inRun.set_value();
    replaced.get_future().wait();
  };
  // A deferred launch would start only at get(), and the wait on inRun would then never end.
  auto finishing = std::async(std::launch::async, [&] { return diariser.finish(); });
  inRun.get_future().wait();
  // Has to return while the run is still held, because the run goes on only after the next line.
  diariser.reset();
  replaced.set_value();
  // The engine still throws, but for a session that is no longer current, so get() returns an
  // empty list instead of rethrowing.
  EXPECT_TRUE(finishing.get().empty());
}

TEST(MeetingFluidDiariserTest, AReplacedSessionDropsTheTurnsOfItsFinish) {
  ScriptedEngine engine;
  engine.answer = {{"a", unit(0), 0.0f, 1.0f}};
  std::promise<void> inRun, replaced;
  auto replacedDone = replaced.get_future().share();
  engine.during = [&] {
    inRun.set_value();
    replacedDone.wait();
  };
  MeetingFluidDiariser diariser(
      MeetingTrack::system,
      [&] { return std::make_shared<Session>(MeetingTrack::system, engine.diarise()); }, nullptr);
  diariser.session()->setState(state(0, 32000, 0));
  auto finishing = std::async(std::launch::async, [&] { return diariser.finish(); });
  inRun.get_future().wait();
  diariser.reset();
  replaced.set_value();
  // Here the run succeeds with one turn, which is dropped because it belongs to the replaced
  // session.
  EXPECT_TRUE(finishing.get().empty());
}

} // namespace
} // namespace orv
