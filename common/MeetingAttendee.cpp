/*
 * Converts an attendee to and from JSON and computes its hash from the same three fields that
 * equality compares.
 */
#include "common/MeetingAttendee.h"

#include "base/HashCombine.h"

namespace orv {

MeetingAttendee MeetingAttendee::decode(const JsonReader& r) {
  MeetingAttendee v;
  v.name = r.required<std::string>("name");
  v.email = r.optional<std::string>("email");
  v.isCurrentUser = r.required<bool>("isCurrentUser");
  return v;
}

void MeetingAttendee::encode(JsonWriter& w) const {
  w.put("name", name);
  w.put("email", email);
  w.put("isCurrentUser", isCurrentUser);
}

} // namespace orv

size_t std::hash<orv::MeetingAttendee>::operator()(const orv::MeetingAttendee& v) const {
  size_t seed = 0;
  orv::hashCombine(seed, v.name);
  // Hashing whether there is an email keeps a missing one apart from an empty one, which equality
  // also tells apart.
  orv::hashCombine(seed, v.email.has_value());
  if (v.email)
    orv::hashCombine(seed, *v.email);
  orv::hashCombine(seed, v.isCurrentUser);
  return seed;
}
