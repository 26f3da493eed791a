#pragma once

#include "app/backend/ExtractionConfidence.h"
#include "base/StrictJson.h"

#include <optional>
#include <string>

namespace orv {

// A follow-up with a client that the backend found in a note.
struct ExtractedFollowUp {
  std::string id;
  std::string clientNameRef; // trimmed at decode
  std::string actionType;    // free text set by the backend
  std::string summary;
  std::string dueAt;
  std::optional<ExtractionConfidence> confidence;

  static constexpr std::string_view jsonTypeName = "ExtractedFollowUp";
  static ExtractedFollowUp decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const ExtractedFollowUp&) const = default;
};

} // namespace orv
