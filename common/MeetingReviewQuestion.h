#pragma once

#include "base/StrictJson.h"
#include "common/MeetingAnswer.h"

#include <string>

namespace orv {

// One yes-or-no question of a review card. A yes to a question about an external effect
// never approves the card's task.
struct MeetingReviewQuestion {
  std::string id;
  std::string text;
  bool isExternalEffect = false;
  MeetingAnswer answer = MeetingAnswer::unanswered;

  static constexpr std::string_view jsonTypeName = "MeetingReviewQuestion";
  static MeetingReviewQuestion decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingReviewQuestion&) const = default;
};

} // namespace orv
