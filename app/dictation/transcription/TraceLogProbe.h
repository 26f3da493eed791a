#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orv {

// The "--trace-log" launch probe: prints the trace log's path (or "no trace file") and then
// its contents, for reading in a terminal.
class TraceLogProbe {
public:
  // Prints the report; the exit status is always 0.
  static int run(std::ostream& out);
  // Runs the probe when the arguments ask for it and gives its exit status; else nothing.
  static std::optional<int> runIfAsked(const std::vector<std::string>& arguments,
                                       std::ostream& out);
};

} // namespace orv
