/*
 * Maps the questions reply to and from a JSON object whose one required key is "cards".
 */
#include "common/MeetingQuestionsResponse.h"

namespace orv {

MeetingQuestionsResponse MeetingQuestionsResponse::decode(const JsonReader& r) {
  MeetingQuestionsResponse v;
  v.cards = r.required<std::vector<MeetingWireReviewCard>>("cards");
  return v;
}

void MeetingQuestionsResponse::encode(JsonWriter& w) const {
  w.put("cards", cards);
}

} // namespace orv
