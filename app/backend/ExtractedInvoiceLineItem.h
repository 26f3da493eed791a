/*
 * Declares the invoice line that is nested in a draft's "lineItems" array.
 */
#pragma once

#include "base/StrictJson.h"

#include <string>

namespace orv {

// One line of an invoice draft.
struct ExtractedInvoiceLineItem {
  std::string description;
  // A double, so a fractional quantity such as 1.5 fits.
  double quantity = 0;
  double unitPrice = 0;

  static constexpr std::string_view jsonTypeName = "ExtractedInvoiceLineItem";
  static ExtractedInvoiceLineItem decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  // Compares quantity and price exactly, with no rounding tolerance.
  bool operator==(const ExtractedInvoiceLineItem&) const = default;
};

} // namespace orv
