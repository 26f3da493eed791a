#pragma once

#include "base/Clock.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// Finds a spoken day, calendar date, clock time or length ("tomorrow", "next Friday at 3 pm",
// "by March 3", "on the 14th", "3/14", "in two hours", "next week", "next month", "this
// weekend", "end of the week", "in March", "at 3.30", "2:15", "at 3", "three thirty pm", "half
// past two", "tomorrow afternoon", "noon", "for 45 minutes", "in a couple of hours") in the words
// of an action, relative to a reference moment, in the current time zone. English only. Numbers
// that count ("version 2.10", "4.50 percent") are no clock. The date carries the time the words
// say (an hour without am, pm or a part of the day, with or without minutes, is the working
// day's: 1 to 7 in the afternoon). A found phrase counts
// as naming a time of day when the time-of-day pattern matches inside it, or when it counts a
// time from the reference moment.
class SpokenTimeParser {
public:
  struct Detection {
    WallTime date;        // the day at the time said, or at midnight without one
    bool hasExplicitTime; // the phrase names a time of day
    double duration;      // seconds; 0 when none was said
    std::string matchedText;
    bool operator==(const Detection&) const = default;
  };

  // Texts in order of preference: the first one naming a time of day wins, else the first one
  // naming only a day; none when no text names either.
  static std::optional<Detection> detect(const std::vector<std::string>& texts, WallTime reference);
};

} // namespace orv
