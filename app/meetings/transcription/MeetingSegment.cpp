/*
 * Reads and writes a segment as JSON under the same four keys, so a key changed in decode must
 * change in encode too, or stored segments no longer read back.
 */
#include "app/meetings/transcription/MeetingSegment.h"

#include "base/JsonCoding.h"

namespace orv {

MeetingSegment MeetingSegment::decode(const JsonReader& object) {
  MeetingSegment s;
  s.start = object.required<double>("start");
  s.end = object.required<double>("end");
  s.text = object.required<std::string>("text");
  // The only field a stored segment may lack.
  s.noSpeechProb = object.optional<double>("noSpeechProb");
  return s;
}

void MeetingSegment::encode(JsonWriter& object) const {
  object.put("start", start);
  object.put("end", end);
  object.put("text", text);
  object.put("noSpeechProb", noSpeechProb);
}

} // namespace orv
