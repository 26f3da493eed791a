/*
 * Converts an invoice line to and from JSON; all three members are required, so a line without a
 * price is not taken as costing 0.
 */
#include "app/backend/ExtractedInvoiceLineItem.h"

namespace orv {

ExtractedInvoiceLineItem ExtractedInvoiceLineItem::decode(const JsonReader& r) {
  ExtractedInvoiceLineItem v;
  v.description = r.required<std::string>("description");
  v.quantity = r.required<double>("quantity");
  v.unitPrice = r.required<double>("unitPrice");
  return v;
}

void ExtractedInvoiceLineItem::encode(JsonWriter& w) const {
  w.put("description", description);
  w.put("quantity", quantity);
  w.put("unitPrice", unitPrice);
}

} // namespace orv
