/*
 * Converts an expense to and from JSON. Id, vendor and amount are required; the rest stay
 * optional, so a missing currency remains distinct from an empty one.
 */
#include "app/backend/ExtractedExpenseDraft.h"

namespace orv {

ExtractedExpenseDraft ExtractedExpenseDraft::decode(const JsonReader& r) {
  ExtractedExpenseDraft v;
  v.id = r.required<std::string>("id");
  v.vendor = r.required<std::string>("vendor");
  // A missing amount is not read as zero; the field's default of 0 only serves values built in
  // code.
  v.amount = r.required<double>("amount");
  v.currency = r.optional<std::string>("currency");
  v.category = r.optional<std::string>("category");
  v.date = r.optional<std::string>("date");
  v.notes = r.optional<std::string>("notes");
  v.confidence = r.optional<ExtractionConfidence>("confidence");
  return v;
}

void ExtractedExpenseDraft::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("vendor", vendor);
  w.put("amount", amount);
  w.put("currency", currency);
  w.put("category", category);
  w.put("date", date);
  w.put("notes", notes);
  w.put("confidence", confidence);
}

} // namespace orv
