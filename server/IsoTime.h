#pragma once

#include "base/Clock.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// Internet date-times in UTC with milliseconds ("2026-01-02T03:04:05.678Z"), the form the
// server writes into every timestamp field.
class IsoTime {
public:
  static std::string format(WallTime t);
  static int64_t unixSeconds(WallTime t);
  // Reads the form above, with or without fractional seconds; nothing for any other text.
  static std::optional<WallTime> parse(const std::string& text);
};

} // namespace orv
