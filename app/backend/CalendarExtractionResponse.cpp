/*
 * Carries the extraction answer to and from JSON. The flag and the list are read independently, so
 * neither is corrected from the other.
 */
#include "app/backend/CalendarExtractionResponse.h"

namespace orv {

CalendarExtractionResponse CalendarExtractionResponse::decode(const JsonReader& r) {
  CalendarExtractionResponse v;
  v.hasEvents = r.optionalOr<bool>("hasEvents", false);
  v.events = r.optionalOr<std::vector<ExtractedCalendarEvent>>("events", {});
  return v;
}

void CalendarExtractionResponse::encode(JsonWriter& w) const {
  w.put("hasEvents", hasEvents);
  w.put("events", events);
}

} // namespace orv
