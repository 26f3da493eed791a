#pragma once

#include "base/StrictJson.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// An appointment the language model found in a text. Title, date ("yyyy-MM-dd") and start time
// ("HH:mm") are required; the rest may be absent or null.
struct ExtractedCalendarEvent {
  std::string id; // a new UUID for every decoded record; never read from JSON
  std::string title;
  std::string date;
  std::string startTime;
  std::optional<std::string> endTime;
  int64_t duration = 60; // minutes
  std::optional<std::string> location;
  std::optional<std::string> notes;
  std::vector<std::string> attendees;

  static constexpr std::string_view jsonTypeName = "ExtractedCalendarEvent";
  static ExtractedCalendarEvent decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const ExtractedCalendarEvent&) const = default;
};

} // namespace orv
