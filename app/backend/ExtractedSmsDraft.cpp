/*
 * Converts an SMS draft to and from JSON, trimming the recipient's name and phone hint on the way
 * in.
 */
#include "app/backend/ExtractedSmsDraft.h"

#include "base/TextTrimming.h"

namespace orv {

ExtractedSmsDraft ExtractedSmsDraft::decode(const JsonReader& r) {
  ExtractedSmsDraft v;
  v.id = r.required<std::string>("id");
  v.toName = TextTrimming::trimmed(r.required<std::string>("toName"));
  // An absent hint stays nullopt, but one of only blanks becomes a present "", so callers must
  // check for both.
  if (auto hint = r.optional<std::string>("toPhoneHint"))
    v.toPhoneHint = TextTrimming::trimmed(*hint);
  v.body = r.required<std::string>("body");
  v.sendAt = r.optional<std::string>("sendAt");
  v.confidence = r.optional<ExtractionConfidence>("confidence");
  return v;
}

void ExtractedSmsDraft::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("toName", toName);
  w.put("toPhoneHint", toPhoneHint);
  w.put("body", body);
  w.put("sendAt", sendAt);
  w.put("confidence", confidence);
}

} // namespace orv
