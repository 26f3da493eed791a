#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orv {

// Tagged diagnostic lines on standard output: "[Tag] message". A line that repeats the one
// before it is counted rather than written each time (LogRepeats): "[Tag] message (×N)".
class Log {
public:
  static void line(std::string_view tag, std::string_view message);
  // Tests capture lines instead of printing them, each as it is logged, uncounted; pass an
  // empty function to restore stdout.
  using Sink = std::function<void(const std::string& line)>;
  static void setSink(Sink sink);
};

} // namespace orv
