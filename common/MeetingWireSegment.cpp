/*
 * Converts a segment in its backend form to and from JSON.
 */
#include "common/MeetingWireSegment.h"

namespace orv {

MeetingWireSegment MeetingWireSegment::decode(const JsonReader& r) {
  MeetingWireSegment v;
  v.id = r.required<std::string>("id");
  v.speakerLabel = r.required<std::string>("speakerLabel");
  // A segment may lack a speaker id but not the label above, so there is a label whether or not
  // the speaker is identified.
  v.speakerID = r.optional<std::string>("speakerID");
  v.startMs = r.required<int64_t>("startMs");
  v.endMs = r.required<int64_t>("endMs");
  v.text = r.required<std::string>("text");
  return v;
}

void MeetingWireSegment::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("speakerLabel", speakerLabel);
  w.put("speakerID", speakerID);
  w.put("startMs", startMs);
  w.put("endMs", endMs);
  w.put("text", text);
}

} // namespace orv
