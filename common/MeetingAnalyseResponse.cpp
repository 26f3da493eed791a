/*
 * Converts the "analyse" reply to and from JSON; both keys are required, and each operation
 * decodes itself.
 */
#include "common/MeetingAnalyseResponse.h"

namespace orv {

MeetingAnalyseResponse MeetingAnalyseResponse::decode(const JsonReader& r) {
  MeetingAnalyseResponse v;
  v.baseRevision = r.required<int64_t>("baseRevision");
  v.ops = r.required<std::vector<MeetingTopicOp>>("ops");
  return v;
}

void MeetingAnalyseResponse::encode(JsonWriter& w) const {
  w.put("baseRevision", baseRevision);
  w.put("ops", ops);
}

} // namespace orv
