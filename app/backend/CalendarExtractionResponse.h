#pragma once

#include "app/backend/ExtractedCalendarEvent.h"
#include "base/StrictJson.h"

#include <vector>

namespace orv {

// The model's answer to a calendar extraction: whether it found events, and which.
struct CalendarExtractionResponse {
  bool hasEvents = false;                     // false when absent or null
  std::vector<ExtractedCalendarEvent> events; // empty when absent or null; order kept

  static constexpr std::string_view jsonTypeName = "CalendarExtractionResponse";
  static CalendarExtractionResponse decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const CalendarExtractionResponse&) const = default;
};

} // namespace orv
