/*
 * Converts a proposed review card to and from JSON, with its questions as nested records.
 */
#include "common/MeetingWireReviewCard.h"

namespace orv {

MeetingWireReviewCard MeetingWireReviewCard::decode(const JsonReader& r) {
  MeetingWireReviewCard v;
  v.id = r.required<std::string>("id");
  v.topicID = r.required<std::string>("topicID");
  // The one key that may be absent; evidence and questions have no empty-list fallback, so their
  // keys must be there.
  v.projectGuess = r.optional<std::string>("projectGuess");
  v.task = r.required<std::string>("task");
  v.evidenceSegmentIDs = r.required<std::vector<std::string>>("evidenceSegmentIDs");
  v.questions = r.required<std::vector<MeetingWireQuestion>>("questions");
  return v;
}

void MeetingWireReviewCard::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("topicID", topicID);
  w.put("projectGuess", projectGuess);
  w.put("task", task);
  w.put("evidenceSegmentIDs", evidenceSegmentIDs);
  w.put("questions", questions);
}

} // namespace orv
