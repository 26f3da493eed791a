#pragma once

#include "base/StrictJson.h"

#include <nlohmann/json.hpp>

#include <string>

namespace orv {

// One speaker name the model proposes for a slice of a finished meeting.
struct GeneratedTranscriptName {
  std::string speaker;
  std::string name;

  static nlohmann::ordered_json schema();

  static constexpr std::string_view jsonTypeName = "GeneratedTranscriptName";
  static GeneratedTranscriptName decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
};

} // namespace orv
