#pragma once

#include "base/StrictJson.h"

#include <cstdint>
#include <string>

namespace orv {

// One stretch of the meeting during which a topic was discussed (ms).
struct MeetingTopicEpisode {
  int64_t startMs = 0;
  int64_t endMs = 0;

  static constexpr std::string_view jsonTypeName = "MeetingTopicEpisode";
  static MeetingTopicEpisode decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingTopicEpisode&) const = default;
};

} // namespace orv
