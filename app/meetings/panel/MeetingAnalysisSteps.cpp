/*
 * Works out the state of each analysis step from the session phase, the backend status and the
 * finishing progress. A table of titles and thresholds drives the finalising phase, while the
 * other phases use fixed rules. The count and the connection note are both read from the resulting
 * step list, so they agree with what is shown.
 */
#include "app/meetings/panel/MeetingAnalysisSteps.h"

#include <algorithm>
#include <array>

namespace orv {
namespace {

struct AnalysisStepRow {
  const char* title;
  double doneFrom; // finishing progress from which the step counts as done
};
// Thresholds must rise from row to row, because the search for the reached step stops at the first
// one not met. A missing row would leave a null title, which cannot become a string.
constexpr std::array<AnalysisStepRow, MeetingAnalysisSteps::count> analysisStepRows{{
    {"Finishing the transcript", 0.3},
    {"Naming who spoke", 0.4},
    {"Grouping topics", 0.6},
    {"Pulling out actions", 0.7},
    {"Writing prompts for Claude", 1.0},
}};

MeetingAnalysisSteps::StepState analysisStepState(int i, MeetingSessionPhase phase,
                                                  MeetingBackendStatus status, double progress) {
  using State = MeetingAnalysisSteps::StepState;
  switch (phase) {
  case MeetingSessionPhase::finalising: {
    int reached = 0;
    // Counts the thresholds met. Progress 0.5 passes 0.3 and 0.4, so reached is 2: steps 0 and 1
    // are done, 2 is active, 3 and 4 are pending. At 1.0 all five are done and none is active. The
    // bound is tested before the table is indexed.
    while (reached < MeetingAnalysisSteps::count && progress >= analysisStepRows[reached].doneFrom)
      ++reached;
    return i < reached ? State::done : i == reached ? State::active : State::pending;
  }
  case MeetingSessionPhase::awaitingReview:
  case MeetingSessionPhase::running:
  case MeetingSessionPhase::completed:
    // The transcript step is done in these phases whatever the backend says. Offline, the other
    // four are skipped, so the completed count is 1.
    if (i == 0)
      return State::done;
    return status == MeetingBackendStatus::offline ? State::skipped : State::done;
  default:
    return i == 0 ? State::active : State::pending;
  }
}

} // namespace

std::vector<MeetingAnalysisSteps::Step>
MeetingAnalysisSteps::steps(MeetingSessionPhase phase, MeetingBackendStatus backendStatus,
                            double progress) {
  std::vector<Step> out;
  for (int i = 0; i < count; ++i)
    out.push_back(
        {i, analysisStepRows[i].title, analysisStepState(i, phase, backendStatus, progress)});
  return out;
}

int MeetingAnalysisSteps::completedStepCount(MeetingSessionPhase phase,
                                             MeetingBackendStatus backendStatus, double progress) {
  const auto all = steps(phase, backendStatus, progress);
  return int(std::count_if(all.begin(), all.end(),
                           [](const Step& s) { return s.state == StepState::done; }));
}

bool MeetingAnalysisSteps::showsConnectionNote(const std::vector<Step>& steps,
                                               MeetingBackendStatus backendStatus) {
  // Being offline is not enough: while finalising no step is skipped, so the note stays away until
  // a later phase.
  return backendStatus == MeetingBackendStatus::offline &&
         std::any_of(steps.begin(), steps.end(),
                     [](const Step& s) { return s.state == StepState::skipped; });
}

} // namespace orv
