/*
 * Declares the questions reply, a list of cards in their wire form.
 */
#pragma once

#include "base/StrictJson.h"
#include "common/MeetingWireReviewCard.h"

#include <string>
#include <vector>

namespace orv {

// The reply of the "questions" meeting call.
struct MeetingQuestionsResponse {
  // These are MeetingWireReviewCard, a separate type from the MeetingReviewCard held in the
  // session snapshot.
  std::vector<MeetingWireReviewCard> cards;

  static constexpr std::string_view jsonTypeName = "MeetingQuestionsResponse";
  static MeetingQuestionsResponse decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingQuestionsResponse&) const = default;
};

} // namespace orv
