#pragma once

#include "app/backend/ExtractionConfidence.h"
#include "base/StrictJson.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// A reminder the backend found in a note.
struct ExtractedReminder {
  std::string id;
  std::string title;
  std::string dueAt; // date-time text, not parsed here
  std::optional<int64_t> leadMinutes;
  std::optional<ExtractionConfidence> confidence;

  static constexpr std::string_view jsonTypeName = "ExtractedReminder";
  static ExtractedReminder decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const ExtractedReminder&) const = default;
};

} // namespace orv
