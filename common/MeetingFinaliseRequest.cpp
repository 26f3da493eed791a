/*
 * Maps the finalise request to and from a JSON object, one key per member, with the same key names
 * in decode and encode.
 */
#include "common/MeetingFinaliseRequest.h"

namespace orv {

MeetingFinaliseRequest MeetingFinaliseRequest::decode(const JsonReader& r) {
  MeetingFinaliseRequest v;
  v.sessionID = r.required<std::string>("sessionID");
  // The title is the one key that may be absent; the lists are required, so a meeting without
  // topics still needs its "topics" key.
  v.title = r.optional<std::string>("title");
  v.durationSeconds = r.required<int64_t>("durationSeconds");
  v.segments = r.required<std::vector<MeetingWireSegment>>("segments");
  v.topics = r.required<std::vector<MeetingWireTopic>>("topics");
  v.insights = r.required<std::vector<MeetingWireInsight>>("insights");
  v.speakers = r.required<std::vector<MeetingWireSpeaker>>("speakers");
  return v;
}

void MeetingFinaliseRequest::encode(JsonWriter& w) const {
  w.put("sessionID", sessionID);
  w.put("title", title);
  w.put("durationSeconds", durationSeconds);
  w.put("segments", segments);
  w.put("topics", topics);
  w.put("insights", insights);
  w.put("speakers", speakers);
}

} // namespace orv
