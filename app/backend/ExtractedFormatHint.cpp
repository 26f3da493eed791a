/*
 * Converts a format hint to and from JSON and builds its identifier from kind and value.
 */
#include "app/backend/ExtractedFormatHint.h"

namespace orv {

std::string ExtractedFormatHint::id() const {
  // rawValue gives the JSON spelling, so template_ with the value "x" yields "template:x"; trigger
  // and confidence do not affect the id.
  return std::string(rawValue(kind)) + ":" + value;
}

ExtractedFormatHint ExtractedFormatHint::decode(const JsonReader& r) {
  ExtractedFormatHint v;
  v.kind = r.required<Kind>("kind");
  v.value = r.required<std::string>("value");
  v.trigger = r.optional<std::string>("trigger");
  v.confidence = r.optional<ExtractionConfidence>("confidence");
  return v;
}

void ExtractedFormatHint::encode(JsonWriter& w) const {
  w.put("kind", kind);
  w.put("value", value);
  w.put("trigger", trigger);
  w.put("confidence", confidence);
}

} // namespace orv
