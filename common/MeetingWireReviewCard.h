#pragma once

#include "base/StrictJson.h"
#include "common/MeetingWireQuestion.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// A review card (a coding task with questions) proposed by the backend.
struct MeetingWireReviewCard {
  std::string id;
  std::string topicID;
  std::optional<std::string> projectGuess;
  std::string task;
  std::vector<std::string> evidenceSegmentIDs;
  std::vector<MeetingWireQuestion> questions;

  static constexpr std::string_view jsonTypeName = "MeetingWireReviewCard";
  static MeetingWireReviewCard decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingWireReviewCard&) const = default;
};

} // namespace orv
