// How long a save of a one-hour session snapshot holds its caller (the main thread): encode,
// exclusive temporary file, write, fsync, rename and fsync of the folder, on a real file system.
#include "app/meetings/MeetingSessionStore.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using namespace orv;

// One hour of speech: 4,000 final segments with their word timings, six speakers, 40 topics.
MeetingSessionSnapshot oneHour() {
  MeetingSessionSnapshot s;
  s.sessionID = "bench-session-1";
  s.title = "Weekly platform sync";
  // The speakers come first because the segments below take their ids from this list.
  for (int i = 1; i <= 6; ++i)
    s.speakers.push_back({"spk-system-" + std::to_string(i), MeetingTrack::system, i,
                          "Person " + std::to_string(i), MeetingSpeakerNameSource::calendar, false,
                          300.0 * i});
  const std::string sentence = "so we should move the login fix to the billing repo before the "
                               "release and check the numbers with finance again on friday";
  const int count = 4000;
  // 3,600,000 / 4,000 gives 900 ms per segment, of which the last 50 ms stay silent.
  const int64_t span = 3'600'000 / count;
  for (int i = 0; i < count; ++i) {
    MeetingTranscriptSegment seg;
    seg.id = "seg-" + std::to_string(i);
    seg.track = i % 2 ? MeetingTrack::system : MeetingTrack::microphone;
    seg.startMs = i * span;
    seg.endMs = seg.startMs + span - 50;
    seg.text = sentence;
    seg.speakerID = s.speakers[i % 6].id;
    // Words start 30 ms apart and last 25 ms, so the last one ends 715 ms in, within the 850 ms
    // segment. That makes 96,000 words in all.
    for (int w = 0; w < 24; ++w)
      seg.words.push_back(
          {"word" + std::to_string(w), seg.startMs + w * 30, seg.startMs + w * 30 + 25});
    // Moved so that the text and the word list are not copied; seg is not read again.
    s.segments.push_back(std::move(seg));
  }
  for (int t = 0; t < 40; ++t) {
    MeetingTopic topic;
    topic.id = "topic-" + std::to_string(t);
    topic.title = "Topic " + std::to_string(t);
    topic.summary = {"First point about the topic", "Second point"};
    // Topic t takes segments t, t + 40, t + 80 and so on: 100 ids each, with every segment in
    // exactly one topic.
    for (int i = t; i < count; i += 40)
      topic.segmentIDs.push_back("seg-" + std::to_string(i));
    s.topics.push_back(std::move(topic));
  }
  return s;
}

void BM_SaveOneHourSnapshot(benchmark::State& state) {
  char pattern[] = "/var/tmp/orv-bench-sessions.XXXXXX";
  std::filesystem::path root = ::mkdtemp(pattern);
  MeetingSessionStore store(root);
  // Built once before the loop, so the time covers the save alone.
  const MeetingSessionSnapshot snapshot = oneHour();
  for (auto _ : state)
    store.save(snapshot);
  // Read after the loop because the file exists only once a save has succeeded; file_size throws
  // if it is missing.
  auto bytes = std::filesystem::file_size(root / snapshot.sessionID / "snapshot.json");
  state.counters["snapshot_MB"] = double(bytes) / 1e6;
  // Each iteration saves the same snapshot, so one file size times the iterations is the total.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
  std::filesystem::remove_all(root);
}
// Much of a save is waiting for the disk, which CPU time would leave out, so wall time is the
// measure.
BENCHMARK(BM_SaveOneHourSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
