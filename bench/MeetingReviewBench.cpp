// The meeting review's work per model change with 50 review cards and 20 agent jobs: the
// review's redraw after one job's progress line grows (jobs screen), and after one answer
// (review screen: cards, prompts and send button derived again), each followed by one paint of
// the view at the panel's size. One frame is 16.7 ms.
#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/views/MeetingReviewView.h"
#include "base/ManualClock.h"
#include "bench/OffscreenQtBenchmarks.h"
#include "platform/paste/ScriptedPasteboard.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace orv {
namespace {

// Job i names card i and card i names segments i * 3 and i * 3 + 1, so the counts depend on each
// other: keep the jobs at or below the cards, and the cards at or below 67, or ids would point
// past the 200 segments made below.
constexpr int benchCards = 50;
constexpr int benchJobs = 20;

std::shared_ptr<MeetingLiveModel> reviewedMeeting(MeetingSessionPhase phase) {
  auto model = std::make_shared<MeetingLiveModel>();
  std::vector<MeetingTranscriptSegment> segments;
  for (int i = 0; i < 200; ++i) {
    MeetingTranscriptSegment s;
    s.id = "seg" + std::to_string(i);
    s.startMs = int64_t(i) * 9000;
    s.text = "What was said about the task at this point of the meeting.";
    segments.push_back(s);
  }
  model->segments.set(segments);
  std::vector<MeetingReviewCard> cards;
  for (int i = 0; i < benchCards; ++i) {
    MeetingReviewCard c;
    c.id = "card" + std::to_string(i);
    c.projectName = "Project " + std::to_string(i % 7);
    c.task = "Change the part of the code that the meeting named as item " + std::to_string(i);
    // Card 49 cites seg147 and seg148, so the evidence of the 50 cards lies in the first 149
    // segments.
    c.evidenceSegmentIDs = {"seg" + std::to_string(i * 3), "seg" + std::to_string(i * 3 + 1)};
    MeetingReviewQuestion q;
    q.id = "q";
    q.text = "May Claude change this?";
    // Even cards start unanswered and odd ones with yes, which gives the first refresh 25 of each.
    q.answer = i % 2 ? MeetingAnswer::yes : MeetingAnswer::unanswered;
    c.questions = {q};
    c.repoCandidates = {{"/code/repo" + std::to_string(i % 7), "repo", {}, 1}};
    c.chosenRepoPath = "/code/repo" + std::to_string(i % 7);
    cards.push_back(c);
  }
  model->reviewCards.set(cards);
  std::vector<MeetingAgentJob> jobs;
  for (int i = 0; i < benchJobs; ++i) {
    MeetingAgentJob j;
    j.id = "job" + std::to_string(i);
    j.cardID = "card" + std::to_string(i);
    j.repoPath = "/code/repo" + std::to_string(i % 7);
    j.branch = "meeting/item-" + std::to_string(i);
    j.status = MeetingAgentJobStatus::running;
    j.progress = {"Reading the code"};
    jobs.push_back(j);
  }
  model->jobs.set(jobs);
  model->phase.set(phase);
  return model;
}

// The change receives the model and a count that starts at 0 and rises by one per iteration. Its
// own work is timed together with the refresh and the paint.
template <class Change>
void runReviewBench(benchmark::State& state, MeetingSessionPhase phase, Change change) {
  ManualClock clock;
  ScriptedPasteboard pasteboard;
  auto model = reviewedMeeting(phase);
  MeetingReviewView view(model, pasteboard, clock, clock);
  view.resize(380, 790);
  // The first fill from the model happens before the timed loop, so the iterations measure a
  // redraw after a change and not the initial build.
  view.refresh();
  QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
  int n = 0;
  for (auto _ : state) {
    change(*model, n++);
    view.refresh();
    view.render(&frame);
    // Time stands still for the view except here, so what it shows does not depend on how fast the
    // machine runs the loop.
    clock.advanceSeconds(0.1);
  }
}

void BM_ReviewJobProgressUpdate(benchmark::State& state) {
  runReviewBench(state, MeetingSessionPhase::running, [](MeetingLiveModel& model, int n) {
    auto jobs = model.jobs.get();
    // Jobs take turns: n = 0 to 19 touch jobs 0 to 19, and n = 20 returns to job 0, which then
    // holds "Reading the code", "Step 0" and "Step 20". The lists keep growing during a run.
    jobs[std::size_t(n) % jobs.size()].progress.push_back("Step " + std::to_string(n));
    model.jobs.set(std::move(jobs));
  });
}
BENCHMARK(BM_ReviewJobProgressUpdate)->Unit(benchmark::kMillisecond);

void BM_ReviewAnswerUpdate(benchmark::State& state) {
  runReviewBench(state, MeetingSessionPhase::awaitingReview, [](MeetingLiveModel& model, int n) {
    auto cards = model.reviewCards.get();
    // This refers into the local copy of the cards, so it must not be used after the move in the
    // last line.
    auto& q = cards[std::size_t(n) % cards.size()].questions[0];
    // An unanswered question turns to yes, and from then on the answer flips. Card 0 becomes yes
    // at n = 0 and no at n = 50, so after the first 50 changes no question is unanswered.
    q.answer = q.answer == MeetingAnswer::yes ? MeetingAnswer::no : MeetingAnswer::yes;
    model.reviewCards.set(std::move(cards));
  });
}
BENCHMARK(BM_ReviewAnswerUpdate)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orv

int main(int argc, char** argv) {
  return runOffscreenQtBenchmarks(argc, argv);
}
