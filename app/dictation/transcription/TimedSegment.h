#pragma once

#include <string>

namespace orv {

// A stretch of speech between pauses or sentence ends, with its words' text normalised.
struct TimedSegment {
  double start = 0;
  double end = 0;
  std::string text;
  bool operator==(const TimedSegment&) const = default;
};

} // namespace orv
