#pragma once

#include "app/backend/ExtractionConfidence.h"
#include "base/StrictJson.h"

#include <optional>
#include <string>

namespace orv {

// An SMS message the backend proposes to write.
struct ExtractedSmsDraft {
  std::string id;
  std::string toName;                     // trimmed at decode
  std::optional<std::string> toPhoneHint; // trimmed at decode; blank stays present as ""
  std::string body;
  std::optional<std::string> sendAt;
  std::optional<ExtractionConfidence> confidence;

  static constexpr std::string_view jsonTypeName = "ExtractedSmsDraft";
  static ExtractedSmsDraft decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const ExtractedSmsDraft&) const = default;
};

} // namespace orv
