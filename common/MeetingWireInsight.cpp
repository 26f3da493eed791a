/*
 * Converts an insight and its evidence segments to and from JSON, demanding more keys than the
 * header's member defaults suggest.
 */
#include "common/MeetingWireInsight.h"

namespace orv {

MeetingWireInsight MeetingWireInsight::decode(const JsonReader& r) {
  MeetingWireInsight v;
  v.id = r.required<std::string>("id");
  v.kind = r.required<MeetingInsightKind>("kind");
  // Topic, owner and due may be absent, and stay unset then.
  v.topicID = r.optional<std::string>("topicID");
  v.text = r.required<std::string>("text");
  v.owner = r.optional<std::string>("owner");
  v.due = r.optional<std::string>("due");
  v.status = r.required<MeetingInsightStatus>("status");
  // Both evidence keys must be present, and no check is made that the ids listed here match the
  // segments in the next list.
  v.evidenceSegmentIDs = r.required<std::vector<std::string>>("evidenceSegmentIDs");
  v.evidence = r.required<std::vector<MeetingWireSegment>>("evidence");
  v.userLocked = r.required<bool>("userLocked");
  return v;
}

void MeetingWireInsight::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("kind", kind);
  w.put("topicID", topicID);
  w.put("text", text);
  w.put("owner", owner);
  w.put("due", due);
  w.put("status", status);
  w.put("evidenceSegmentIDs", evidenceSegmentIDs);
  w.put("evidence", evidence);
  w.put("userLocked", userLocked);
}

} // namespace orv
