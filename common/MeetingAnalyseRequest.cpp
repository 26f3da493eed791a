/*
 * Converts the "analyse" body to and from JSON with the same eight keys on both sides. The
 * segments, topics and speakers are lists of their own wire types, which handle their own fields.
 */
#include "common/MeetingAnalyseRequest.h"

namespace orv {

MeetingAnalyseRequest MeetingAnalyseRequest::decode(const JsonReader& r) {
  MeetingAnalyseRequest v;
  v.sessionID = r.required<std::string>("sessionID");
  // Every key is read as required, the lists included: none has a fallback here, so a sender with
  // nothing to list still writes the key.
  v.baseRevision = r.required<int64_t>("baseRevision");
  v.transcriptWatermarkMs = r.required<int64_t>("transcriptWatermarkMs");
  v.newSegments = r.required<std::vector<MeetingWireSegment>>("newSegments");
  v.contextSegments = r.required<std::vector<MeetingWireSegment>>("contextSegments");
  v.topics = r.required<std::vector<MeetingWireTopic>>("topics");
  v.speakers = r.required<std::vector<MeetingWireSpeaker>>("speakers");
  v.attendeeNames = r.required<std::vector<std::string>>("attendeeNames");
  return v;
}

void MeetingAnalyseRequest::encode(JsonWriter& w) const {
  w.put("sessionID", sessionID);
  w.put("baseRevision", baseRevision);
  w.put("transcriptWatermarkMs", transcriptWatermarkMs);
  w.put("newSegments", newSegments);
  w.put("contextSegments", contextSegments);
  w.put("topics", topics);
  w.put("speakers", speakers);
  w.put("attendeeNames", attendeeNames);
}

} // namespace orv
