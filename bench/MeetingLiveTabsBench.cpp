// The live tabs' work per model update of a 2-hour meeting (8,000 segments of six speakers,
// 100 topics, 100 insights): deriving what the tab shows, then the tab's refresh on the model's
// change signal and one redraw of its visible part. One frame is 16.7 ms. Each tab sits in a
// scroll area 720 tall, as in the panel, and the clock moves 0.1 s per update (10 a second), so
// entrances and fades run their course as they would.
#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/MeetingActionsSectionModel.h"
#include "app/meetings/panel/MeetingPeopleSectionModel.h"
#include "app/meetings/panel/MeetingTopicsSectionModel.h"
#include "app/meetings/panel/MeetingTranscriptSectionModel.h"
#include "app/meetings/panel/views/MeetingActionsSection.h"
#include "app/meetings/panel/views/MeetingPeopleSection.h"
#include "app/meetings/panel/views/MeetingTopicsSection.h"
#include "app/meetings/panel/views/MeetingTranscriptSection.h"
#include "base/ManualClock.h"
#include "bench/OffscreenQtBenchmarks.h"

#include <QImage>
#include <QScrollArea>

#include <benchmark/benchmark.h>

namespace orv {
namespace {

constexpr int benchSegments = 8000;
constexpr int benchTopics = 100;
constexpr int benchInsights = 100;

// Fills each list locally and sets it on the model once, so building the meeting costs one set per
// list and not one per entry. The ids tie the lists together: segments name speakers, topics name
// segments, and insights name both a topic and a segment.
std::shared_ptr<MeetingLiveModel> twoHourMeeting() {
  auto model = std::make_shared<MeetingLiveModel>();
  model->phase.set(MeetingSessionPhase::recording);
  std::vector<MeetingSpeaker> speakers;
  for (int i = 0; i < 6; ++i) {
    MeetingSpeaker s;
    s.id = "spk" + std::to_string(i);
    s.ordinal = i + 1;
    s.isOwner = i == 0;
    s.talkSeconds = 600 + 97 * i;
    // Speakers 1, 3 and 5 get a display name and 0, 2 and 4 do not, so both cases are present in
    // what the tabs show.
    if (i % 2)
      s.displayName = "Person " + std::to_string(i);
    speakers.push_back(s);
  }
  model->speakers.set(speakers);
  std::vector<MeetingTranscriptSegment> segments;
  for (int i = 0; i < benchSegments; ++i) {
    MeetingTranscriptSegment s;
    s.id = "seg" + std::to_string(i);
    // Speakers take turns of three segments: 0 to 2 are spk0, 3 to 5 are spk1, and segment 18 is
    // spk0 again.
    s.speakerID = "spk" + std::to_string((i / 3) % 6);
    // 8,000 segments 900 ms apart span 7,200 s, the two hours of the meeting.
    s.startMs = int64_t(i) * 900;
    s.text = "A sentence or two of what was said at this point of the long meeting.";
    segments.push_back(s);
  }
  model->segments.set(segments);
  std::vector<MeetingTopic> topics;
  for (int i = 0; i < benchTopics; ++i) {
    MeetingTopic t;
    t.id = "topic" + std::to_string(i);
    t.title = "Topic number " + std::to_string(i);
    // The second episode drifts away from the first by 10 s per topic. Topics 0 to 2 have
    // overlapping episodes, and topic 99 ends at 6,950 s, still inside the meeting.
    t.episodes = {{int64_t(i) * 60'000, int64_t(i) * 60'000 + 30'000},
                  {int64_t(i) * 70'000, int64_t(i) * 70'000 + 20'000}};
    t.summary = {"The first summary line", "The second summary line"};
    for (int k = 0; k < 80; ++k)
      t.segmentIDs.push_back("seg" + std::to_string((i * 80 + k) % benchSegments));
    topics.push_back(t);
  }
  model->topics.set(topics);
  std::vector<MeetingInsight> insights;
  for (int i = 0; i < benchInsights; ++i) {
    MeetingInsight in;
    in.id = "insight" + std::to_string(i);
    // Every third insight is a decision, which gives 34 decisions and 66 actions.
    in.kind = i % 3 ? MeetingInsightKind::action : MeetingInsightKind::decision;
    in.text = "Do the thing number " + std::to_string(i);
    in.owner = "Person " + std::to_string(i % 6);
    // Insight i belongs to topic i, so benchInsights must not exceed benchTopics or the last ids
    // would name no topic.
    in.topicID = "topic" + std::to_string(i);
    in.createdMs = int64_t(i) * 70'000;
    // The evidence lies before the insight: insight 10 points to seg700 at 630 s and is created at
    // 700 s.
    in.evidenceSegmentIDs = {"seg" + std::to_string(i * 70)};
    insights.push_back(in);
  }
  model->insights.set(insights);
  return model;
}

// One update: the last segment grows, and every tenth update a new one starts.
void growTranscript(MeetingLiveModel& model, int update) {
  // Works on a copy and sets the whole list again, so the copy of the segments is part of every
  // measured update.
  auto segments = model.segments.get();
  if (update % 10 == 0) {
    // The new segment keeps the speaker and start time of the last one. Its id comes from the
    // update number (new10, new20), so it stays unique within a run.
    auto next = segments.back();
    next.id = "new" + std::to_string(update);
    next.text = "New";
    segments.push_back(next);
  } else {
    segments.back().text += " more";
  }
  model.segments.set(std::move(segments));
}

// The model is built once and keeps growing over the iterations. The growth itself is timed along
// with the deriving.
void BM_DeriveAllTabs(benchmark::State& state) {
  auto model = twoHourMeeting();
  int update = 0;
  for (auto _ : state) {
    growTranscript(*model, ++update);
    benchmark::DoNotOptimize(MeetingTranscriptSectionModel::makeBlocks(model->segments.get()));
    // The count text is made separately for every shown topic, so its cost grows with the number
    // of topics.
    for (const auto& topic : MeetingTopicsSectionModel::shownTopics(*model))
      benchmark::DoNotOptimize(MeetingTopicsSectionModel::actionCountText(*model, topic));
    benchmark::DoNotOptimize(MeetingActionsSectionModel::groups(*model));
    benchmark::DoNotOptimize(MeetingPeopleSectionModel::sortedSpeakers(model->speakers.get()));
  }
}
BENCHMARK(BM_DeriveAllTabs)->Unit(benchmark::kMillisecond);

template <class Tab, class Make, class Update>
void runTabBench(benchmark::State& state, Make make, Update update) {
  // The clock and the model are declared before the scroll area, so they outlive the tab that the
  // area destroys.
  ManualClock clock;
  auto model = twoHourMeeting();
  QScrollArea area;
  area.setWidgetResizable(true);
  // setWidget takes ownership of the tab, hence the release.
  area.setWidget(make(model, clock).release());
  area.resize(380, 720);
  area.show();
  // Handles the events of the first show before the timing starts.
  QApplication::processEvents();
  QImage image(380, 720, QImage::Format_ARGB32_Premultiplied);
  int n = 0;
  for (auto _ : state) {
    update(*model, ++n);
    // The order matters: the clock moves after the model change, and pending Qt events are handled
    // before the render, so the image shows the finished update.
    clock.advanceSeconds(0.1);
    QApplication::processEvents();
    area.render(&image);
  }
}

void BM_TranscriptTabUpdate(benchmark::State& state) {
  runTabBench<MeetingTranscriptSection>(
      state,
      [](auto model, ManualClock& clock) {
        // One manual clock fills both parameters, so a single advance moves both.
        return std::make_unique<MeetingTranscriptSection>(model, clock, clock);
      },
      growTranscript);
}
BENCHMARK(BM_TranscriptTabUpdate)->Unit(benchmark::kMillisecond);

// Only the segments change here, so this is what transcript growth costs a tab whose topics stay
// the same.
void BM_TopicsTabUpdate(benchmark::State& state) {
  runTabBench<MeetingTopicsSection>(
      state,
      [](auto model, ManualClock& clock) {
        return std::make_unique<MeetingTopicsSection>(model, clock);
      },
      growTranscript);
}
BENCHMARK(BM_TopicsTabUpdate)->Unit(benchmark::kMillisecond);

// The insights stay the same too; the updates come from the growing transcript alone.
void BM_ActionsTabUpdate(benchmark::State& state) {
  runTabBench<MeetingActionsSection>(
      state,
      [](auto model, ManualClock& clock) {
        return std::make_unique<MeetingActionsSection>(model, clock);
      },
      growTranscript);
}
BENCHMARK(BM_ActionsTabUpdate)->Unit(benchmark::kMillisecond);

void BM_PeopleTabUpdate(benchmark::State& state) {
  runTabBench<MeetingPeopleSection>(
      state,
      [](auto model, ManualClock& clock) {
        return std::make_unique<MeetingPeopleSection>(model, clock);
      },
      [](MeetingLiveModel& model, int n) {
        auto speakers = model.speakers.get();
        // n starts at 1, so the speakers take turns from index 1: update 6 reaches index 0 and
        // update 7 index 1 again. Each update changes one talk time and leaves the segments alone.
        speakers[std::size_t(n) % speakers.size()].talkSeconds += 0.1;
        model.speakers.set(std::move(speakers));
      });
}
BENCHMARK(BM_PeopleTabUpdate)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orv

// Widgets need a QApplication before they are built, which BENCHMARK_MAIN would not create.
int main(int argc, char** argv) {
  return runOffscreenQtBenchmarks(argc, argv);
}
