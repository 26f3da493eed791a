#pragma once

#include "app/backend/ExtractionConfidence.h"
#include "base/StrictJson.h"

#include <optional>
#include <string>

namespace orv {

// A WhatsApp message the backend proposes to write.
struct ExtractedWhatsAppDraft {
  std::string id;
  std::string toName;                     // trimmed at decode
  std::optional<std::string> toPhoneHint; // trimmed at decode; blank stays present as ""
  std::string body;
  std::optional<std::string> sendAt;
  std::optional<ExtractionConfidence> confidence;

  static constexpr std::string_view jsonTypeName = "ExtractedWhatsAppDraft";
  static ExtractedWhatsAppDraft decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const ExtractedWhatsAppDraft&) const = default;
};

} // namespace orv
