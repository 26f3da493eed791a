/*
 * Converts a follow-up to and from JSON, with confidence the one member that may be missing.
 */
#include "app/backend/ExtractedFollowUp.h"

#include "base/TextTrimming.h"

namespace orv {

ExtractedFollowUp ExtractedFollowUp::decode(const JsonReader& r) {
  ExtractedFollowUp v;
  v.id = r.required<std::string>("id");
  // Trimming happens on decode only: a name set in code is encoded as it stands, and a blank one
  // decodes to "".
  v.clientNameRef = TextTrimming::trimmed(r.required<std::string>("clientNameRef"));
  v.actionType = r.required<std::string>("actionType");
  v.summary = r.required<std::string>("summary");
  v.dueAt = r.required<std::string>("dueAt");
  v.confidence = r.optional<ExtractionConfidence>("confidence");
  return v;
}

void ExtractedFollowUp::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("clientNameRef", clientNameRef);
  w.put("actionType", actionType);
  w.put("summary", summary);
  w.put("dueAt", dueAt);
  w.put("confidence", confidence);
}

} // namespace orv
