#pragma once

#include "app/backend/ExtractedAttachInvoice.h"
#include "app/backend/ExtractionConfidence.h"
#include "base/StrictJson.h"

#include <optional>
#include <string>

namespace orv {

// An e-mail the backend proposes to write.
struct ExtractedEmailDraft {
  std::string id;
  std::string toName;                     // trimmed at decode
  std::optional<std::string> toEmailHint; // trimmed at decode; blank stays present as ""
  std::string subject;
  std::string body;
  std::optional<std::string> sendAt;
  std::optional<ExtractedAttachInvoice> attachInvoice;
  std::optional<ExtractionConfidence> confidence;

  // The hint when it looks like a person's own address; nothing for a generic mailbox
  // ("info@", "support@", ...) or an absent or empty hint.
  std::optional<std::string> usableEmailHint() const;

  static constexpr std::string_view jsonTypeName = "ExtractedEmailDraft";
  static ExtractedEmailDraft decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const ExtractedEmailDraft&) const = default;
};

} // namespace orv
