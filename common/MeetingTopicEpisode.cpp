/*
 * Converts a topic's time span to and from JSON; both ends are required, and their order is not
 * checked.
 */
#include "common/MeetingTopicEpisode.h"

namespace orv {

MeetingTopicEpisode MeetingTopicEpisode::decode(const JsonReader& r) {
  MeetingTopicEpisode v;
  v.startMs = r.required<int64_t>("startMs");
  v.endMs = r.required<int64_t>("endMs");
  return v;
}

void MeetingTopicEpisode::encode(JsonWriter& w) const {
  w.put("startMs", startMs);
  w.put("endMs", endMs);
}

} // namespace orv
