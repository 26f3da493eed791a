/*
 * Converts an appointment to and from JSON, supplying a generated id, and a 60-minute duration and
 * an empty attendee list where the JSON gives none.
 */
#include "app/backend/ExtractedCalendarEvent.h"

#include "base/Crypto.h"

namespace orv {

ExtractedCalendarEvent ExtractedCalendarEvent::decode(const JsonReader& r) {
  ExtractedCalendarEvent v;
  // The id is fresh on each decode, so two decodes of the same JSON compare unequal under the
  // defaulted operator==.
  v.id = Crypto::randomUUID();
  v.title = r.required<std::string>("title");
  v.date = r.required<std::string>("date");
  v.startTime = r.required<std::string>("startTime");
  v.endTime = r.optional<std::string>("endTime");
  v.duration = r.optionalOr<int64_t>("duration", 60);
  v.location = r.optional<std::string>("location");
  v.notes = r.optional<std::string>("notes");
  v.attendees = r.optionalOr<std::vector<std::string>>("attendees", {});
  return v;
}

// The id is not written, so encoding and decoding again gives the event another id.
void ExtractedCalendarEvent::encode(JsonWriter& w) const {
  w.put("title", title);
  w.put("date", date);
  w.put("startTime", startTime);
  w.put("endTime", endTime);
  w.put("duration", duration);
  w.put("location", location);
  w.put("notes", notes);
  w.put("attendees", attendees);
}

} // namespace orv
