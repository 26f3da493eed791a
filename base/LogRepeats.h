#pragma once

#include "base/Clock.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// Counts a log line that comes again and again instead of writing each copy: the first copy is
// written, the copies after it only counted, and the count is written as the line with
// " (×N)" (N copies since it was last written) when another line comes, at the end, or when the
// copies go on for `rewriteAfter`, so that a line repeated without end grows the log by one line
// in that while.
class LogRepeats {
public:
  explicit LogRepeats(Duration rewriteAfter = std::chrono::seconds(60))
      : rewriteAfter_(rewriteAfter) {}

  // The lines to write, in order, for `line` logged at `now`: none for a copy of the last.
  std::vector<std::string> take(const std::string& line, TimePoint now);
  // The count of the copies not yet written, as its line; nothing when there are none.
  std::optional<std::string> flush();

  static std::string counted(const std::string& line, size_t copies);

private:
  Duration rewriteAfter_;
  std::string last_;
  size_t copies_ = 0; // of last_, since it was last written
  TimePoint written_{};
};

} // namespace orv
