/*
 * Holds the calendar event of a meeting, with its invitees, as a comparable value with a JSON
 * form.
 */
#pragma once

#include "base/Clock.h"
#include "base/StrictJson.h"
#include "common/MeetingAttendee.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// The calendar event a meeting belongs to.
struct MeetingCalendarContext {
  std::string eventID;
  std::string title;
  // Unlike the times of MeetingAgentJob, start and end are not optional, and decode requires both.
  WallTime start;
  WallTime end;
  std::optional<std::string> meetingURL;
  std::vector<MeetingAttendee> attendees;

  static constexpr std::string_view jsonTypeName = "MeetingCalendarContext";
  static MeetingCalendarContext decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingCalendarContext&) const = default;
};

} // namespace orv
