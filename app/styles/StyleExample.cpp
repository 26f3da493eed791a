/*
 * Converts a style example to and from a JSON object; decode requires the same keys that encode
 * writes, so a key renamed in one must be renamed in the other.
 */
#include "app/styles/StyleExample.h"

#include "base/JsonCoding.h"
#include "common/MeetingDateCoding.h"

namespace orv {

StyleExample StyleExample::decode(const JsonReader& object) {
  StyleExample e;
  e.raw = object.required<std::string>("raw");
  e.styled = object.required<std::string>("styled");
  e.appKey = object.required<std::string>("appKey");
  e.source = object.required<Source>("source");
  e.date = MeetingDateCoding::required(object, "date");
  return e;
}

void StyleExample::encode(JsonWriter& object) const {
  object.put("raw", raw);
  object.put("styled", styled);
  object.put("appKey", appKey);
  object.put("source", source);
  MeetingDateCoding::put(object, "date", date);
}

} // namespace orv
