#pragma once

#include "app/backend/ExtractedInvoiceLineItem.h"
#include "app/backend/ExtractionConfidence.h"
#include "base/StrictJson.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// An invoice the backend proposes to write.
struct ExtractedInvoiceDraft {
  std::string id;
  std::string clientName;                          // trimmed at decode
  std::optional<std::string> clientEmail;          // trimmed at decode; blank stays present as ""
  std::vector<ExtractedInvoiceLineItem> lineItems; // missing or null reads as empty
  std::optional<std::string> dueDate;
  std::optional<std::string> notes;
  std::optional<ExtractionConfidence> confidence;

  static constexpr std::string_view jsonTypeName = "ExtractedInvoiceDraft";
  static ExtractedInvoiceDraft decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const ExtractedInvoiceDraft&) const = default;
};

} // namespace orv
