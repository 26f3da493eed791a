/*
 * Converts a transcript segment to and from JSON, including its nested word timings.
 */
#include "common/MeetingTranscriptSegment.h"

namespace orv {

MeetingTranscriptSegment MeetingTranscriptSegment::decode(const JsonReader& r) {
  MeetingTranscriptSegment v;
  v.id = r.required<std::string>("id");
  v.track = r.required<MeetingTrack>("track");
  v.startMs = r.required<int64_t>("startMs");
  v.endMs = r.required<int64_t>("endMs");
  v.text = r.required<std::string>("text");
  // A segment without word timings is accepted and gets an empty list.
  v.words = r.optionalOr<std::vector<MeetingWord>>("words", {});
  v.speakerID = r.optional<std::string>("speakerID");
  // A missing key counts as final, so a provisional segment must carry an explicit false to be
  // read back as one.
  v.isFinal = r.optionalOr<bool>("isFinal", true);
  v.revision = r.optionalOr<int64_t>("revision", 0);
  return v;
}

void MeetingTranscriptSegment::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("track", track);
  w.put("startMs", startMs);
  w.put("endMs", endMs);
  w.put("text", text);
  w.put("words", words);
  w.put("speakerID", speakerID);
  w.put("isFinal", isFinal);
  w.put("revision", revision);
}

} // namespace orv
