#pragma once

#include "base/Clock.h"
#include "common/MeetingBackendStatus.h"
#include "common/MeetingSessionPhase.h"

#include <string>

namespace orv {

class MeetingLiveModel;

// The live panel's header texts and what its content area shows in each phase.
struct MeetingPanelHeader {
  enum class Content { tabs, analysing, review, stoppedCard };

  // The model's title when set (even empty), else the calendar event's, else "Meeting".
  static std::string title(const MeetingLiveModel& model);
  // The running time at `now`: 0:00 without a start, hours from one hour on.
  static std::string runningTime(const MeetingLiveModel& model, WallTime now);
  static std::string badgeText(MeetingBackendStatus status);
  static Content content(MeetingSessionPhase phase);
  // The tabs, their shortcuts and the Stop button belong to these phases.
  static bool showsTabs(MeetingSessionPhase phase) { return content(phase) == Content::tabs; }
  static bool showsStop(MeetingSessionPhase phase) {
    return phase == MeetingSessionPhase::recording;
  }
};

} // namespace orv
