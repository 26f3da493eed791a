/*
 * Maps the insights request to and from a JSON object, with the same key names in decode and
 * encode.
 */
#include "common/MeetingInsightsRequest.h"

namespace orv {

MeetingInsightsRequest MeetingInsightsRequest::decode(const JsonReader& r) {
  MeetingInsightsRequest v;
  v.sessionID = r.required<std::string>("sessionID");
  // Every key is required, including the revision and the watermark, so a first request with
  // nothing to build on still has to state them.
  v.baseRevision = r.required<int64_t>("baseRevision");
  v.transcriptWatermarkMs = r.required<int64_t>("transcriptWatermarkMs");
  // New and context segments share one element type, so only the key tells them apart; swapping
  // the two keys would still decode without an error.
  v.newSegments = r.required<std::vector<MeetingWireSegment>>("newSegments");
  v.contextSegments = r.required<std::vector<MeetingWireSegment>>("contextSegments");
  v.topics = r.required<std::vector<MeetingWireTopic>>("topics");
  v.insights = r.required<std::vector<MeetingWireInsight>>("insights");
  v.speakers = r.required<std::vector<MeetingWireSpeaker>>("speakers");
  return v;
}

void MeetingInsightsRequest::encode(JsonWriter& w) const {
  w.put("sessionID", sessionID);
  w.put("baseRevision", baseRevision);
  w.put("transcriptWatermarkMs", transcriptWatermarkMs);
  w.put("newSegments", newSegments);
  w.put("contextSegments", contextSegments);
  w.put("topics", topics);
  w.put("insights", insights);
  w.put("speakers", speakers);
}

} // namespace orv
