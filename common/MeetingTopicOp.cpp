/*
 * Converts a topic change to and from JSON, with one flat set of keys shared by all operation
 * types.
 */
#include "common/MeetingTopicOp.h"

namespace orv {

MeetingTopicOp MeetingTopicOp::decode(const JsonReader& r) {
  using Strings = std::vector<std::string>;
  MeetingTopicOp v;
  // The type does not steer which keys are read, so whoever applies the change has to test that
  // the fields it needs are present.
  v.type = r.required<OpType>("type");
  v.topicID = r.optional<std::string>("topicID");
  // Lists are read with optional, not with an empty fallback, which keeps "not given" apart from
  // "given as empty".
  v.segmentIDs = r.optional<Strings>("segmentIDs");
  v.title = r.optional<std::string>("title");
  v.aliases = r.optional<Strings>("aliases");
  v.summary = r.optional<Strings>("summary");
  v.projectHint = r.optional<std::string>("projectHint");
  v.mergedTopicIDs = r.optional<Strings>("mergedTopicIDs");
  v.speakerID = r.optional<std::string>("speakerID");
  v.name = r.optional<std::string>("name");
  v.evidenceSegmentID = r.optional<std::string>("evidenceSegmentID");
  return v;
}

void MeetingTopicOp::encode(JsonWriter& w) const {
  w.put("type", type);
  w.put("topicID", topicID);
  w.put("segmentIDs", segmentIDs);
  w.put("title", title);
  w.put("aliases", aliases);
  w.put("summary", summary);
  w.put("projectHint", projectHint);
  w.put("mergedTopicIDs", mergedTopicIDs);
  w.put("speakerID", speakerID);
  w.put("name", name);
  w.put("evidenceSegmentID", evidenceSegmentID);
}

} // namespace orv
