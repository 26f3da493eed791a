/*
 * Converts a timed word to and from JSON; text and both times are required, without any range
 * check.
 */
#include "common/MeetingWord.h"

namespace orv {

MeetingWord MeetingWord::decode(const JsonReader& r) {
  MeetingWord v;
  v.text = r.required<std::string>("text");
  v.startMs = r.required<int64_t>("startMs");
  v.endMs = r.required<int64_t>("endMs");
  return v;
}

void MeetingWord::encode(JsonWriter& w) const {
  w.put("text", text);
  w.put("startMs", startMs);
  w.put("endMs", endMs);
}

} // namespace orv
