#pragma once

#include "common/MeetingAttendee.h"
#include "common/MeetingSpeaker.h"

#include <vector>

namespace orv {

class MeetingLiveModel;

// The two lists of the people tab, derived afresh from the live model on every draw.
class MeetingPeopleSectionModel {
public:
  // The owner first, then by talk time, longest first; ties keep the model's order.
  static std::vector<MeetingSpeaker> sortedSpeakers(const std::vector<MeetingSpeaker>& speakers);
  // Calendar attendees not heard yet, in the calendar's order. An attendee counts as heard when
  // a speaker's trimmed, lower-cased display name equals its whole name or one of its words;
  // the current user counts as heard once any speaker is the owner. Blank names never show.
  static std::vector<MeetingAttendee> invitedNotHeard(const MeetingLiveModel& model);
};

} // namespace orv
