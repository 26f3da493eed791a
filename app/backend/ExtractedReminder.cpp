/*
 * Converts a reminder to and from JSON, passing the due time through as text.
 */
#include "app/backend/ExtractedReminder.h"

namespace orv {

ExtractedReminder ExtractedReminder::decode(const JsonReader& r) {
  ExtractedReminder v;
  v.id = r.required<std::string>("id");
  v.title = r.required<std::string>("title");
  v.dueAt = r.required<std::string>("dueAt");
  // No default stands in for a missing lead time, so "not given" stays distinct from 0 minutes.
  v.leadMinutes = r.optional<int64_t>("leadMinutes");
  v.confidence = r.optional<ExtractionConfidence>("confidence");
  return v;
}

void ExtractedReminder::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("title", title);
  w.put("dueAt", dueAt);
  w.put("leadMinutes", leadMinutes);
  w.put("confidence", confidence);
}

} // namespace orv
