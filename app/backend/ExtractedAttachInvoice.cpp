/*
 * Converts the invoice reference to and from JSON; kind travels as the text "number" or "name"
 * from its EnumCases table.
 */
#include "app/backend/ExtractedAttachInvoice.h"

namespace orv {

ExtractedAttachInvoice ExtractedAttachInvoice::decode(const JsonReader& r) {
  ExtractedAttachInvoice v;
  v.kind = r.required<Kind>("kind");
  v.reference = r.required<std::string>("reference");
  return v;
}

void ExtractedAttachInvoice::encode(JsonWriter& w) const {
  w.put("kind", kind);
  w.put("reference", reference);
}

} // namespace orv
