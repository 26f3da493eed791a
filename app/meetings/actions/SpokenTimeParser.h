#pragma once

#include "base/Clock.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// Finds a spoken day or clock time ("tomorrow", "friday at 3 pm", "at 15:30", "noon") in the
// words of an action, relative to a moment, in the local time zone. English only.
class SpokenTimeParser {
public:
  struct Detection {
    WallTime date;        // the day at the time said, or at midnight without one
    bool hasExplicitTime; // a clock time was said
    double duration;      // seconds; 0 when none was said
    std::string matchedText;
  };

  // The first text that names a clock time wins over an earlier one naming only a day; none
  // when no text names either.
  static std::optional<Detection> detect(const std::vector<std::string>& texts, WallTime now);
};

} // namespace orv
