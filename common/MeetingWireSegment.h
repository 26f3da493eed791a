#pragma once

#include "base/StrictJson.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// One final transcript segment as the backend's meeting analysis sees it (times in ms).
struct MeetingWireSegment {
  std::string id;
  std::string speakerLabel;
  std::optional<std::string> speakerID;
  int64_t startMs = 0;
  int64_t endMs = 0;
  std::string text;

  static constexpr std::string_view jsonTypeName = "MeetingWireSegment";
  static MeetingWireSegment decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingWireSegment&) const = default;
};

} // namespace orv
