#pragma once

#include "base/StrictJson.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// A topic that has not been merged, as the backend sees it.
struct MeetingWireTopic {
  std::string id;
  std::string title;
  std::vector<std::string> aliases;
  std::vector<std::string> summary;
  int64_t revision = 0;
  int64_t lastTouchedMs = 0; // endMs of the topic's last episode, 0 without episodes

  static constexpr std::string_view jsonTypeName = "MeetingWireTopic";
  static MeetingWireTopic decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingWireTopic&) const = default;
};

} // namespace orv
