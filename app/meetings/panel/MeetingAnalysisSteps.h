#pragma once

#include "common/MeetingBackendStatus.h"
#include "common/MeetingSessionPhase.h"

#include <string>
#include <vector>

namespace orv {

// The five analysis steps of a meeting being finished and the rule that gives each its state
// from the live model's phase, backend status and finishing progress. Pure.
struct MeetingAnalysisSteps {
  enum class StepState { pending, active, done, skipped };
  struct Step {
    int id = 0;
    std::string title;
    StepState state = StepState::pending;
    bool operator==(const Step&) const = default;
  };
  static constexpr int count = 5;

  static std::vector<Step> steps(MeetingSessionPhase phase, MeetingBackendStatus backendStatus,
                                 double progress);
  // How many of the five are done (0 to 5).
  static int completedStepCount(MeetingSessionPhase phase, MeetingBackendStatus backendStatus,
                                double progress);
  // Whether the list ends with the connection note: offline with a step skipped.
  static bool showsConnectionNote(const std::vector<Step>& steps,
                                  MeetingBackendStatus backendStatus);
  static constexpr const char* connectionNote =
      "Your transcript is saved. The rest needs a connection.";
};

} // namespace orv
