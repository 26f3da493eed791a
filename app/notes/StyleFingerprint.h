#pragma once

#include "base/StrictJson.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// Measured traits of a writing style. Stored with keys equal to the field names; the two
// patterns may be absent or null.
struct StyleFingerprint {
  double avgSentenceLength = 0;
  double formalityScore = 0;
  double vocabularyLevel = 0;
  bool prefersBullets = false;
  std::optional<std::string> greetingPattern;
  std::optional<std::string> closingPattern;
  std::vector<std::string> toneMarkers;
  std::string promptDescription;

  static constexpr std::string_view jsonTypeName = "StyleFingerprint";
  static StyleFingerprint decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const StyleFingerprint&) const = default;
};

} // namespace orv
