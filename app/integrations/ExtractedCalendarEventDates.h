#pragma once

#include "app/backend/ExtractedCalendarEvent.h"
#include "base/Clock.h"

#include <optional>
#include <string>

namespace orv {

// What a detected event's text fields mean as dates and display lines. Dates and times are
// read as local times of the current time zone, which is read anew on every call.
struct ExtractedCalendarEventDates {
  // The date, a space and the start time read as "yyyy-MM-dd HH:mm" (strictly: the whole text
  // must match); none when it does not.
  static std::optional<WallTime> startDate(const ExtractedCalendarEvent& event);
  // The end time on the event's day when one is given (never moved to the next day; none when
  // it cannot be read), else the start plus the duration.
  static std::optional<WallTime> endDate(const ExtractedCalendarEvent& event);
  // The start's day in the current locale's medium date style, else "<date> at <startTime>".
  static std::string displayDate(const ExtractedCalendarEvent& event);
  // "<start> – <end>" or "<start> (<duration> min)".
  static std::string displayTime(const ExtractedCalendarEvent& event);
};

} // namespace orv
