/*
 * Converts an invoice draft to and from JSON, with its line items nested as an array of their own
 * type.
 */
#include "app/backend/ExtractedInvoiceDraft.h"

#include "base/TextTrimming.h"

namespace orv {

ExtractedInvoiceDraft ExtractedInvoiceDraft::decode(const JsonReader& r) {
  ExtractedInvoiceDraft v;
  v.id = r.required<std::string>("id");
  v.clientName = TextTrimming::trimmed(r.required<std::string>("clientName"));
  // Trimming needs a value, so an absent address stays nullopt while one of only blanks becomes a
  // present "".
  if (auto email = r.optional<std::string>("clientEmail"))
    v.clientEmail = TextTrimming::trimmed(*email);
  // A draft without this member gets an empty list, so encoding it again writes "lineItems"
  // although the source lacked it.
  v.lineItems = r.optionalOr<std::vector<ExtractedInvoiceLineItem>>("lineItems", {});
  v.dueDate = r.optional<std::string>("dueDate");
  v.notes = r.optional<std::string>("notes");
  v.confidence = r.optional<ExtractionConfidence>("confidence");
  return v;
}

void ExtractedInvoiceDraft::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("clientName", clientName);
  w.put("clientEmail", clientEmail);
  w.put("lineItems", lineItems);
  w.put("dueDate", dueDate);
  w.put("notes", notes);
  w.put("confidence", confidence);
}

} // namespace orv
