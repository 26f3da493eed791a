/*
 * Maps an insight to and from a JSON object, filling in defaults for some absent keys on reading.
 */
#include "common/MeetingInsight.h"

namespace orv {

MeetingInsight MeetingInsight::decode(const JsonReader& r) {
  MeetingInsight v;
  // Only id, kind and text have no fallback: an insight without one of them is not read.
  v.id = r.required<std::string>("id");
  v.kind = r.required<MeetingInsightKind>("kind");
  v.topicID = r.optional<std::string>("topicID");
  v.text = r.required<std::string>("text");
  v.owner = r.optional<std::string>("owner");
  v.due = r.optional<std::string>("due");
  // From here on an absent key takes the value given, which matches the member's initialiser in
  // the header; change the two together. An object holding only id, kind and text reads as
  // proposed, revision 0 and not locked.
  v.evidenceSegmentIDs = r.optionalOr<std::vector<std::string>>("evidenceSegmentIDs", {});
  v.status = r.optionalOr<MeetingInsightStatus>("status", MeetingInsightStatus::proposed);
  v.createdMs = r.optionalOr<int64_t>("createdMs", 0);
  v.revision = r.optionalOr<int64_t>("revision", 0);
  v.userLocked = r.optionalOr<bool>("userLocked", false);
  return v;
}

void MeetingInsight::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("kind", kind);
  w.put("topicID", topicID);
  w.put("text", text);
  w.put("owner", owner);
  w.put("due", due);
  w.put("evidenceSegmentIDs", evidenceSegmentIDs);
  w.put("status", status);
  w.put("createdMs", createdMs);
  w.put("revision", revision);
  w.put("userLocked", userLocked);
}

} // namespace orv
