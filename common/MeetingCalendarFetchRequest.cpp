/*
 * Converts the window of a calendar fetch to and from JSON; both ends are required and use
 * MeetingDateCoding in either direction.
 */
#include "common/MeetingCalendarFetchRequest.h"

#include "common/MeetingDateCoding.h"

namespace orv {

MeetingCalendarFetchRequest MeetingCalendarFetchRequest::decode(const JsonReader& r) {
  MeetingCalendarFetchRequest v;
  v.from = MeetingDateCoding::required(r, "from");
  v.to = MeetingDateCoding::required(r, "to");
  return v;
}

void MeetingCalendarFetchRequest::encode(JsonWriter& w) const {
  MeetingDateCoding::put(w, "from", from);
  MeetingDateCoding::put(w, "to", to);
}

} // namespace orv
