// The cost of the live transcript at the end of an hour-long meeting: one transcript update
// (fold, echo removal, speaker attribution, revisions, sort) with 1,500 segments per track and
// 400 speaker turns, and the snapshot build and save of that session.
#include "app/meetings/MeetingSessionCoordinator.h"
#include "base/ManualClock.h"
#include "bench/BenchOnce.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using namespace orv;

// The spans below are derived from these counts, so the session fills the same hour at either
// size: 1,500 segments give a span of 2,400 ms, 150 give 24,000 ms.
const int segmentsPerTrack = orv::bench::sized(1500, 150);
const int turnCount = orv::bench::sized(400, 40);
constexpr int64_t hourMs = 3'600'000;

// Builds the whole session in its constructor, outside the timed loops. The session is given the
// address of the clock member, so the clock has to outlive it and the struct should stay where it
// was built.
struct HourLongSession {
  ManualClock clock;
  std::filesystem::path root;
  std::shared_ptr<MeetingLiveModel> model = std::make_shared<MeetingLiveModel>();
  std::shared_ptr<MeetingSessionCoordinator> session;

  HourLongSession() {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/var/tmp/orv-bench-session.XXXXXX";
    root = ::mkdtemp(pattern);
    model->sessionID.set("bench-session");
    model->startedAt.set(clock.wallNow());
    MeetingSessionDependencies deps;
    deps.store = std::make_shared<MeetingSessionStore>(root);
    deps.now = &clock;
    deps.sleep = &clock;
    session = MeetingSessionCoordinator::start(model, deps, nullptr);
    const int64_t span = hourMs / segmentsPerTrack;
    for (int i = 0; i < segmentsPerTrack; ++i)
      for (MeetingTrack track : {MeetingTrack::system, MeetingTrack::microphone}) {
        const bool system = track == MeetingTrack::system;
        MeetingTranscriptSegment s;
        s.id = (system ? "sys-" : "mic-") + std::to_string(i);
        s.track = track;
        // The two sides take turns within each span, so lines overlap only at their edges.
        s.startMs = i * span + (system ? 0 : span / 2);
        s.endMs = s.startMs + span / 2 + 100;
        s.text = system ? "so the billing migration moves to next sprint after the review"
                        : "right and i will check the numbers with finance on friday";
        session->takeUpdate(track, {s});
      }
    // Turns follow each other without gaps, 9,000 ms each at 400 turns. The track alternates while
    // the label cycles through three, so L1 to L3 all occur on both tracks.
    std::vector<MeetingSpeakerTurn> turns;
    const int64_t turnSpan = hourMs / turnCount;
    for (int i = 0; i < turnCount; ++i)
      turns.push_back({i % 2 ? MeetingTrack::system : MeetingTrack::microphone,
                       "L" + std::to_string(i % 3 + 1), i * turnSpan, (i + 1) * turnSpan,
                       std::nullopt});
    session->ingest(turns);
  }
  ~HourLongSession() {
    // The session works with the store in this folder, so it is let go before the folder is
    // deleted.
    session.reset();
    std::filesystem::remove_all(root);
  }
};

void BM_TranscriptUpdateAtOneHour(benchmark::State& state) {
  HourLongSession hour;
  // Picks sys-700 of 1,500 or sys-70 of 150, which both start 28 minutes in, so the revision lands
  // mid-meeting and not at the end of the list.
  auto revised = hour.model->segment("sys-" + std::to_string(segmentsPerTrack * 7 / 15)).value();
  int n = 0;
  for (auto _ : state) {
    // A new text each time keeps an update from being a plain repeat of the one before.
    revised.text = "revision " + std::to_string(++n);
    hour.session->takeUpdate(MeetingTrack::system, {revised});
  }
}
BENCHMARK(BM_TranscriptUpdateAtOneHour)->Unit(benchmark::kMillisecond);

// Nothing changes the session between iterations, so each save covers the same content.
void BM_SnapshotBuildAndSaveAtOneHour(benchmark::State& state) {
  HourLongSession hour;
  for (auto _ : state)
    hour.session->saveSnapshot();
}
BENCHMARK(BM_SnapshotBuildAndSaveAtOneHour)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
