/*
 * Converts a topic to and from JSON, handing its episodes over as nested records.
 */
#include "common/MeetingTopic.h"

namespace orv {

MeetingTopic MeetingTopic::decode(const JsonReader& r) {
  MeetingTopic v;
  v.id = r.required<std::string>("id");
  v.title = r.required<std::string>("title");
  // A topic without this key or the lists below gets empty lists, while id and title have no
  // fallback.
  v.aliases = r.optionalOr<std::vector<std::string>>("aliases", {});
  v.summary = r.optionalOr<std::vector<std::string>>("summary", {});
  v.episodes = r.optionalOr<std::vector<MeetingTopicEpisode>>("episodes", {});
  v.segmentIDs = r.optionalOr<std::vector<std::string>>("segmentIDs", {});
  v.projectHint = r.optional<std::string>("projectHint");
  // Read independently of the lists above: a topic with this key set still keeps the episodes and
  // segments its record carries.
  v.canonicalID = r.optional<std::string>("canonicalID");
  v.revision = r.optionalOr<int64_t>("revision", 0);
  return v;
}

void MeetingTopic::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("title", title);
  w.put("aliases", aliases);
  w.put("summary", summary);
  w.put("episodes", episodes);
  w.put("segmentIDs", segmentIDs);
  w.put("projectHint", projectHint);
  w.put("canonicalID", canonicalID);
  w.put("revision", revision);
}

} // namespace orv
