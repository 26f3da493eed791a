/*
 * Describes one invitee as a comparable value with a JSON form and a hash.
 */
#pragma once

#include "base/StrictJson.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace orv {

// One invitee of the calendar event.
struct MeetingAttendee {
  std::string name;
  std::optional<std::string> email;
  bool isCurrentUser = false;

  static constexpr std::string_view jsonTypeName = "MeetingAttendee";
  static MeetingAttendee decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingAttendee&) const = default;
};

} // namespace orv

// Lets attendees be keys of unordered containers. Equal attendees must hash alike, so a field left
// out of equality must not be hashed.
template <> struct std::hash<orv::MeetingAttendee> {
  size_t operator()(const orv::MeetingAttendee& value) const;
};
