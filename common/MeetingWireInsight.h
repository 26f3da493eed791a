#pragma once

#include "base/StrictJson.h"
#include "common/MeetingInsightKind.h"
#include "common/MeetingInsightStatus.h"
#include "common/MeetingWireSegment.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// An action or decision with its evidence spelled out.
struct MeetingWireInsight {
  std::string id;
  MeetingInsightKind kind = MeetingInsightKind::action;
  std::optional<std::string> topicID;
  std::string text;
  std::optional<std::string> owner;
  std::optional<std::string> due; // when, as said
  MeetingInsightStatus status = MeetingInsightStatus::proposed;
  std::vector<std::string> evidenceSegmentIDs;
  std::vector<MeetingWireSegment> evidence;
  bool userLocked = false; // locked against backend changes

  static constexpr std::string_view jsonTypeName = "MeetingWireInsight";
  static MeetingWireInsight decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingWireInsight&) const = default;
};

} // namespace orv
