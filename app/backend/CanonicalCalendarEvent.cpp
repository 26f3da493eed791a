/*
 * Carries a calendar event between JSON and a value, cleaning the attendee names on the way in.
 * Start and end stay as text and are not parsed here, so a malformed time passes decoding.
 */
#include "app/backend/CanonicalCalendarEvent.h"

#include "base/TextTrimming.h"

namespace orv {

CanonicalCalendarEvent CanonicalCalendarEvent::decode(const JsonReader& r) {
  CanonicalCalendarEvent v;
  v.id = r.required<std::string>("id");
  v.title = r.required<std::string>("title");
  v.startAt = r.required<std::string>("startAt");
  v.endAt = r.required<std::string>("endAt");
  for (const auto& name : r.required<std::vector<std::string>>("attendees")) {
    // Trimming comes before the emptiness test so that names made only of spaces go too: [" x ", "
    // "] becomes ["x"]. Order and duplicates are kept, and encode() writes the cleaned list.
    auto trimmed = TextTrimming::trimmed(name);
    if (!trimmed.empty())
      v.attendees.push_back(std::move(trimmed));
  }
  v.location = r.optional<std::string>("location");
  v.description = r.optional<std::string>("description");
  v.sourceSegment = r.optional<std::string>("sourceSegment");
  v.confidence = r.optional<ExtractionConfidence>("confidence");
  // An absent list stays distinct from an empty one.
  v.ambiguityFlags = r.optional<std::vector<std::string>>("ambiguityFlags");
  return v;
}

void CanonicalCalendarEvent::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("title", title);
  w.put("startAt", startAt);
  w.put("endAt", endAt);
  w.put("attendees", attendees);
  w.put("location", location);
  w.put("description", description);
  w.put("sourceSegment", sourceSegment);
  w.put("confidence", confidence);
  w.put("ambiguityFlags", ambiguityFlags);
}

} // namespace orv
