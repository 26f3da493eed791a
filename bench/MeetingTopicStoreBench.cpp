// How long the main thread spends on one topic batch of a long meeting: 200 assigns into a
// store of 60 topics holding 3,000 final segments, applied to a copy as the session does, with
// every topic's episodes up to date afterwards. The goal is well under a 16 ms frame.
#include "app/meetings/MeetingTopicStore.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

using namespace orv;

constexpr int topicCount = 60;
constexpr int segmentCount = 3000;

std::string segmentID(int i) {
  return "seg-" + std::to_string(i);
}

std::vector<MeetingTranscriptSegment> segments() {
  std::vector<MeetingTranscriptSegment> out;
  for (int i = 0; i < segmentCount; ++i) {
    MeetingTranscriptSegment s;
    s.id = segmentID(i);
    s.startMs = int64_t(i) * 1200;
    s.endMs = s.startMs + 1000;
    s.text = "so we should move the login fix to the billing repo";
    out.push_back(s);
  }
  return out;
}

// Topics take turns in runs of 25 segments, so every topic has several episodes.
MeetingTopicStore store(const std::vector<MeetingTranscriptSegment>& all) {
  MeetingTopicStore s;
  std::vector<MeetingTopicOp> ops;
  for (int t = 0; t < topicCount; ++t) {
    MeetingTopicOp create;
    create.type = MeetingTopicOp::OpType::createTopic;
    create.topicID = "topic-" + std::to_string(t);
    create.title = "Topic " + std::to_string(t);
    ops.push_back(create);
  }
  for (int i = 0; i < segmentCount; ++i) {
    MeetingTopicOp assign;
    assign.type = MeetingTopicOp::OpType::assignSegments;
    assign.topicID = "topic-" + std::to_string((i / 25) % topicCount);
    assign.segmentIDs = std::vector<std::string>{segmentID(i)};
    ops.push_back(assign);
  }
  s.apply(ops, all);
  return s;
}

// 200 assigns of three segments each, moving recent speech between topics.
std::vector<MeetingTopicOp> batch() {
  std::mt19937 random(7);
  std::vector<MeetingTopicOp> ops;
  for (int n = 0; n < 200; ++n) {
    MeetingTopicOp assign;
    assign.type = MeetingTopicOp::OpType::assignSegments;
    assign.topicID = "topic-" + std::to_string(random() % topicCount);
    int first = int(random() % (segmentCount - 3));
    assign.segmentIDs =
        std::vector<std::string>{segmentID(first), segmentID(first + 1), segmentID(first + 2)};
    ops.push_back(assign);
  }
  return ops;
}

void BM_TopicBatchOf200Assigns(benchmark::State& state) {
  const auto all = segments();
  const auto start = store(all);
  const auto ops = batch();
  for (auto _ : state) {
    MeetingTopicStore copy = start;
    copy.apply(ops, all);
    benchmark::DoNotOptimize(copy.topics.data());
  }
}
BENCHMARK(BM_TopicBatchOf200Assigns)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
