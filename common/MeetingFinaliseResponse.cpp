/*
 * Maps the finalise reply to and from a JSON object.
 */
#include "common/MeetingFinaliseResponse.h"

namespace orv {

MeetingFinaliseResponse MeetingFinaliseResponse::decode(const JsonReader& r) {
  MeetingFinaliseResponse v;
  // Unlike the title of the request, this one is required, as are both lists of changes, so a
  // reply that changes nothing still carries them.
  v.title = r.required<std::string>("title");
  v.summary = r.required<std::vector<std::string>>("summary");
  v.topicOps = r.required<std::vector<MeetingTopicOp>>("topicOps");
  v.insightOps = r.required<std::vector<MeetingInsightOp>>("insightOps");
  return v;
}

void MeetingFinaliseResponse::encode(JsonWriter& w) const {
  w.put("title", title);
  w.put("summary", summary);
  w.put("topicOps", topicOps);
  w.put("insightOps", insightOps);
}

} // namespace orv
