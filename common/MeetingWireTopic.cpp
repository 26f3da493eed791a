/*
 * Converts a topic in its backend form to and from JSON. Every key is required: unlike in
 * MeetingTopic, absent aliases, summary or revision are not replaced by defaults.
 */
#include "common/MeetingWireTopic.h"

namespace orv {

MeetingWireTopic MeetingWireTopic::decode(const JsonReader& r) {
  MeetingWireTopic v;
  v.id = r.required<std::string>("id");
  v.title = r.required<std::string>("title");
  v.aliases = r.required<std::vector<std::string>>("aliases");
  v.summary = r.required<std::vector<std::string>>("summary");
  v.revision = r.required<int64_t>("revision");
  v.lastTouchedMs = r.required<int64_t>("lastTouchedMs");
  return v;
}

void MeetingWireTopic::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("title", title);
  w.put("aliases", aliases);
  w.put("summary", summary);
  w.put("revision", revision);
  w.put("lastTouchedMs", lastTouchedMs);
}

} // namespace orv
