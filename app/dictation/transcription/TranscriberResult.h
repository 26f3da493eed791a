#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// One result of a file transcriber: its text, the runs of that text (byte ranges) that carry
// an audio time range, and the result's own time range when the times are numeric.
struct TranscriberResult {
  struct Run {
    size_t offset = 0;
    size_t length = 0;
    std::optional<double> start; // seconds; both set when the run carries a time range
    std::optional<double> end;
  };
  std::string text;
  std::vector<Run> runs;
  std::optional<double> rangeStart;
  std::optional<double> rangeEnd;
};

} // namespace orv
