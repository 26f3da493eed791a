/*
 * Decides which lines reach the log: A, A, A, B comes out as A, then "A (×2)" and B.
 */
#include "base/LogRepeats.h"

namespace orv {

std::string LogRepeats::counted(const std::string& line, size_t copies) {
  return line + " (\u00D7" + std::to_string(copies) + ")";
}

std::vector<std::string> LogRepeats::take(const std::string& line, TimePoint now) {
  std::vector<std::string> out;
  // last_ starts empty, so an empty line is never taken for a copy.
  if (line == last_ && !line.empty()) {
    ++copies_;
    if (now - written_ < rewriteAfter_)
      return out;
    out.push_back(*flush());
    written_ = now;
    return out;
  }
  // Must come before last_ changes, because the count is written with the old text.
  if (auto count = flush())
    out.push_back(std::move(*count));
  out.push_back(line);
  last_ = line;
  written_ = now;
  return out;
}

std::optional<std::string> LogRepeats::flush() {
  if (copies_ == 0)
    return std::nullopt;
  std::string line = counted(last_, copies_);
  copies_ = 0;
  return line;
}

} // namespace orv
