/*
 * Maps a review question to and from a JSON object.
 */
#include "common/MeetingReviewQuestion.h"

namespace orv {

MeetingReviewQuestion MeetingReviewQuestion::decode(const JsonReader& r) {
  MeetingReviewQuestion v;
  v.id = r.required<std::string>("id");
  v.text = r.required<std::string>("text");
  v.isExternalEffect = r.required<bool>("isExternalEffect");
  // The answer is required, so a question nobody has answered must say so rather than omit the
  // key.
  v.answer = r.required<MeetingAnswer>("answer");
  return v;
}

void MeetingReviewQuestion::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("text", text);
  w.put("isExternalEffect", isExternalEffect);
  w.put("answer", answer);
}

} // namespace orv
