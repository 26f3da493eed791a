#pragma once

#include <string>

namespace orv {

// A word (or piece of a result) with the seconds from the start of the file at which it was
// spoken; its text is exactly its piece of the result text, spaces included.
struct TimedWord {
  double start = 0;
  double end = 0;
  std::string text;
  bool operator==(const TimedWord&) const = default;
};

} // namespace orv
