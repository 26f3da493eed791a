#pragma once

#include "base/StrictJson.h"
#include "common/MeetingTopicEpisode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// One topic of the meeting. A merged topic names the surviving one in `canonicalID` and keeps
// no segments or episodes. Read leniently: missing keys take their defaults.
struct MeetingTopic {
  std::string id;
  std::string title;
  std::vector<std::string> aliases;
  std::vector<std::string> summary;
  std::vector<MeetingTopicEpisode> episodes;
  std::vector<std::string> segmentIDs;
  std::optional<std::string> projectHint;
  std::optional<std::string> canonicalID;
  int64_t revision = 0;

  static constexpr std::string_view jsonTypeName = "MeetingTopic";
  static MeetingTopic decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingTopic&) const = default;
};

} // namespace orv
