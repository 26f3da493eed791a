#pragma once

#include "base/StrictJson.h"

#include <cstdint>
#include <string>

namespace orv {

// One recognised word with its timing on the session timeline (ms).
struct MeetingWord {
  std::string text;
  int64_t startMs = 0;
  int64_t endMs = 0;

  static constexpr std::string_view jsonTypeName = "MeetingWord";
  static MeetingWord decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingWord&) const = default;
};

} // namespace orv
