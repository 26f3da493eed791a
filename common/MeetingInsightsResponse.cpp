/*
 * Maps the insights reply to and from a JSON object; both keys are required, even when there are
 * no changes to list.
 */
#include "common/MeetingInsightsResponse.h"

namespace orv {

MeetingInsightsResponse MeetingInsightsResponse::decode(const JsonReader& r) {
  MeetingInsightsResponse v;
  v.baseRevision = r.required<int64_t>("baseRevision");
  v.ops = r.required<std::vector<MeetingInsightOp>>("ops");
  return v;
}

void MeetingInsightsResponse::encode(JsonWriter& w) const {
  w.put("baseRevision", baseRevision);
  w.put("ops", ops);
}

} // namespace orv
