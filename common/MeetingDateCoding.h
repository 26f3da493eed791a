#pragma once

#include "base/Clock.h"
#include "base/JsonReader.h"
#include "base/JsonWriter.h"

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// Dates in meeting JSON: internet date-time text in UTC with whole seconds
// ("2025-03-04T09:30:00Z"). Writing drops the fraction of a second; reading takes only that form (a
// numeric offset such as
// "+01:00" in place of "Z" is read too). Any other text, and a date this platform cannot hold, is
// data corrupted; a value that is not text is a type mismatch.
class MeetingDateCoding {
public:
  static std::string format(WallTime date);
  static std::optional<WallTime> parse(std::string_view text);

  static WallTime decode(const JsonReader& value);
  static WallTime required(const JsonReader& object, std::string_view key);
  static std::optional<WallTime> optional(const JsonReader& object, std::string_view key);
  static void put(JsonWriter& object, std::string_view key, WallTime date);
  static void put(JsonWriter& object, std::string_view key, const std::optional<WallTime>& date);
};

} // namespace orv
