#pragma once

#include "app/backend/ExtractionConfidence.h"
#include "base/StrictJson.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// A calendar event the backend found in a note.
struct CanonicalCalendarEvent {
  std::string id;
  std::string title;
  std::string startAt;
  std::string endAt;
  std::vector<std::string> attendees; // required; trimmed, blank names dropped at decode
  std::optional<std::string> location;
  std::optional<std::string> description;
  std::optional<std::string> sourceSegment; // the passage of the note the event came from
  std::optional<ExtractionConfidence> confidence;
  // Words naming what is uncertain; "time_of_day" asks the user to confirm AM/PM.
  std::optional<std::vector<std::string>> ambiguityFlags;

  static constexpr std::string_view jsonTypeName = "CanonicalCalendarEvent";
  static CanonicalCalendarEvent decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const CanonicalCalendarEvent&) const = default;
};

} // namespace orv
