/*
 * Converts a speaker in its backend form to and from JSON. Every key is required, whereas
 * MeetingSpeaker falls back to defaults for isOwner and nameSource.
 */
#include "common/MeetingWireSpeaker.h"

namespace orv {

MeetingWireSpeaker MeetingWireSpeaker::decode(const JsonReader& r) {
  MeetingWireSpeaker v;
  v.id = r.required<std::string>("id");
  v.label = r.required<std::string>("label");
  v.isOwner = r.required<bool>("isOwner");
  v.nameSource = r.required<MeetingSpeakerNameSource>("nameSource");
  return v;
}

void MeetingWireSpeaker::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("label", label);
  w.put("isOwner", isOwner);
  w.put("nameSource", nameSource);
}

} // namespace orv
