#pragma once

#include "app/backend/ExtractionConfidence.h"
#include "base/StrictJson.h"

#include <optional>
#include <string>

namespace orv {

// An expense the backend found in a note. No field is trimmed.
struct ExtractedExpenseDraft {
  std::string id;
  std::string vendor;
  double amount = 0;
  std::optional<std::string> currency;
  std::optional<std::string> category;
  std::optional<std::string> date;
  std::optional<std::string> notes;
  std::optional<ExtractionConfidence> confidence;

  static constexpr std::string_view jsonTypeName = "ExtractedExpenseDraft";
  static ExtractedExpenseDraft decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const ExtractedExpenseDraft&) const = default;
};

} // namespace orv
