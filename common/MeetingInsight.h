/*
 * Declares the insight as the session snapshot holds it, with value equality over all its members.
 */
#pragma once

#include "base/StrictJson.h"
#include "common/MeetingInsightKind.h"
#include "common/MeetingInsightStatus.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// One action or decision found in the meeting. Read leniently: missing keys take their
// defaults.
struct MeetingInsight {
  std::string id;
  // This default shows only in an insight built in code, since decode requires the kind.
  MeetingInsightKind kind = MeetingInsightKind::action;
  std::optional<std::string> topicID;
  std::string text;
  std::optional<std::string> owner;
  // Kept as text, without passing through the date coding, so it need not be a well-formed date.
  std::optional<std::string> due;
  std::vector<std::string> evidenceSegmentIDs;
  // decode repeats this default and those of the members below for absent keys.
  MeetingInsightStatus status = MeetingInsightStatus::proposed;
  int64_t createdMs = 0;
  int64_t revision = 0;
  bool userLocked = false;

  static constexpr std::string_view jsonTypeName = "MeetingInsight";
  static MeetingInsight decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingInsight&) const = default;
};

} // namespace orv
