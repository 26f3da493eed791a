/*
 * Converts a calendar event to and from JSON with the same six keys on both sides. Attendees
 * decode themselves, and the times go through MeetingDateCoding.
 */
#include "common/MeetingCalendarContext.h"

#include "common/MeetingDateCoding.h"

namespace orv {

MeetingCalendarContext MeetingCalendarContext::decode(const JsonReader& r) {
  MeetingCalendarContext v;
  v.eventID = r.required<std::string>("eventID");
  v.title = r.required<std::string>("title");
  v.start = MeetingDateCoding::required(r, "start");
  v.end = MeetingDateCoding::required(r, "end");
  // The one key that may be absent: an event need not have a meeting address.
  v.meetingURL = r.optional<std::string>("meetingURL");
  v.attendees = r.required<std::vector<MeetingAttendee>>("attendees");
  return v;
}

void MeetingCalendarContext::encode(JsonWriter& w) const {
  w.put("eventID", eventID);
  w.put("title", title);
  MeetingDateCoding::put(w, "start", start);
  MeetingDateCoding::put(w, "end", end);
  w.put("meetingURL", meetingURL);
  w.put("attendees", attendees);
}

} // namespace orv
