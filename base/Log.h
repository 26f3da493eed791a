#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orv {

// Tagged diagnostic lines on standard output: "[Tag] message".
class Log {
public:
  static void line(std::string_view tag, std::string_view message);
  // Tests capture lines instead of printing them; pass an empty function to restore stdout.
  using Sink = std::function<void(const std::string& line)>;
  static void setSink(Sink sink);
};

} // namespace orv
