/*
 * Maps one insight change to and from a JSON object.
 */
#include "common/MeetingInsightOp.h"

namespace orv {

MeetingInsightOp MeetingInsightOp::decode(const JsonReader& r) {
  MeetingInsightOp v;
  v.type = r.required<OpType>("type");
  // Both payloads are read as optional whatever the type says, so test the one you need before
  // using it.
  v.insight = r.optional<MeetingWireInsight>("insight");
  v.insightID = r.optional<std::string>("insightID");
  v.reason = r.optional<std::string>("reason");
  return v;
}

void MeetingInsightOp::encode(JsonWriter& w) const {
  w.put("type", type);
  w.put("insight", insight);
  w.put("insightID", insightID);
  w.put("reason", reason);
}

} // namespace orv
