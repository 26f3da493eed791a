// The session snapshot of a one-hour meeting (3,000 segments with their words, speakers, topics,
// insights and review cards) written and read with the meeting codec. While recording, the
// snapshot is written at most every 2 s, so one encode must stay far below that.
#include "common/MeetingJSONDecoder.h"
#include "common/MeetingJSONEncoder.h"
#include "common/MeetingSessionSnapshot.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using namespace orv;

MeetingSessionSnapshot oneHourSnapshot(int segmentCount) {
  MeetingSessionSnapshot s;
  s.sessionID = "3f2c9a4e-5b1d-4c8e-9a77-0d1e2f3a4b5c";
  s.startedAt = WallTime(std::chrono::seconds(1'741'080'600));
  s.phase = MeetingSessionPhase::recording;
  s.title = "Weekly platform sync";
  for (int i = 1; i <= 6; ++i)
    s.speakers.push_back({i == 1 ? "spk-mic-owner" : "spk-system-" + std::to_string(i - 1),
                          i == 1 ? MeetingTrack::microphone : MeetingTrack::system, i,
                          "Person " + std::to_string(i), MeetingSpeakerNameSource::calendar, i == 1,
                          600.5 * i});
  const char* words[] = {"so", "we",  "should",  "move", "the",    "login", "fix",
                         "to", "the", "billing", "repo", "before", "the",   "release"};
  const int64_t span = 3'600'000 / segmentCount;
  for (int i = 0; i < segmentCount; ++i) {
    MeetingTranscriptSegment seg{"seg-" + std::to_string(i),
                                 i % 2 ? MeetingTrack::system : MeetingTrack::microphone,
                                 i * span,
                                 i * span + span - 100,
                                 "",
                                 {},
                                 s.speakers[i % 6].id,
                                 true,
                                 i % 3};
    for (int w = 0; w < 14; ++w) {
      int64_t start = seg.startMs + w * (span / 15);
      seg.words.push_back({words[w], start, start + span / 16});
      seg.text += (w ? " " : "") + std::string(words[w]);
    }
    s.segments.push_back(std::move(seg));
  }
  for (int t = 0; t < 40; ++t) {
    MeetingTopic topic{"topic-" + std::to_string(t),
                       "Topic " + std::to_string(t),
                       {"alias"},
                       {"First point about the topic", "Second point"},
                       {},
                       {},
                       "billing",
                       std::nullopt,
                       t};
    for (int i = t; i < segmentCount; i += 40) {
      topic.segmentIDs.push_back("seg-" + std::to_string(i));
      topic.episodes.push_back({i * span, i * span + span});
    }
    s.topics.push_back(std::move(topic));
  }
  for (int i = 0; i < 60; ++i)
    s.insights.push_back({"ins-" + std::to_string(i),
                          MeetingInsightKind::action,
                          "topic-" + std::to_string(i % 40),
                          "Follow up on item " + std::to_string(i),
                          "Person 2",
                          "Friday",
                          {"seg-" + std::to_string(i * 50)},
                          MeetingInsightStatus::proposed,
                          i * 60'000,
                          1,
                          false});
  s.topicRevision = 180;
  s.insightRevision = 90;
  s.transcriptWatermarkMs = s.segments.back().endMs;
  s.managedByPanel = true;
  return s;
}

void encodeMeetingSnapshot(benchmark::State& state) {
  const auto snapshot = oneHourSnapshot(int(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) {
    auto encoded = meetingJSONEncoder().encode(snapshot);
    if (!encoded)
      state.SkipWithError("the snapshot did not encode");
    bytes = encoded.text->size();
    benchmark::DoNotOptimize(encoded);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
  state.counters["file_MB"] = double(bytes) / 1e6;
}
BENCHMARK(encodeMeetingSnapshot)->Arg(3000)->Unit(benchmark::kMillisecond);

void decodeMeetingSnapshot(benchmark::State& state) {
  const std::string text = *meetingJSONEncoder().encode(oneHourSnapshot(int(state.range(0)))).text;
  for (auto _ : state) {
    auto decoded = meetingJSONDecoder().decode<MeetingSessionSnapshot>(text);
    if (!decoded)
      state.SkipWithError("the snapshot did not decode");
    benchmark::DoNotOptimize(decoded);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  state.counters["file_MB"] = double(text.size()) / 1e6;
}
BENCHMARK(decodeMeetingSnapshot)->Arg(3000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
