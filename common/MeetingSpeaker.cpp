/*
 * Converts a speaker to and from JSON; both directions use the same keys, so a renamed key must
 * change in both.
 */
#include "common/MeetingSpeaker.h"

namespace orv {

MeetingSpeaker MeetingSpeaker::decode(const JsonReader& r) {
  MeetingSpeaker v;
  v.id = r.required<std::string>("id");
  v.track = r.required<MeetingTrack>("track");
  // These fallbacks repeat the member defaults in the header, so a default changed there must be
  // changed here too.
  v.ordinal = r.optionalOr<int64_t>("ordinal", 0);
  v.displayName = r.optional<std::string>("displayName");
  v.nameSource =
      r.optionalOr<MeetingSpeakerNameSource>("nameSource", MeetingSpeakerNameSource::unknown);
  v.isOwner = r.optionalOr<bool>("isOwner", false);
  v.talkSeconds = r.optionalOr<double>("talkSeconds", 0);
  return v;
}

void MeetingSpeaker::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("track", track);
  w.put("ordinal", ordinal);
  w.put("displayName", displayName);
  w.put("nameSource", nameSource);
  w.put("isOwner", isOwner);
  w.put("talkSeconds", talkSeconds);
}

} // namespace orv
