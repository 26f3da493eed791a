#pragma once

#include "base/Clock.h"
#include "base/StrictJson.h"

#include <string>

namespace orv {

// The payload of the agent launcher's "calendar.events" call: the window of events to fetch.
struct MeetingCalendarFetchRequest {
  WallTime from;
  WallTime to;

  static constexpr std::string_view jsonTypeName = "MeetingCalendarFetchRequest";
  static MeetingCalendarFetchRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingCalendarFetchRequest&) const = default;
};

} // namespace orv
