#pragma once

#include "base/StrictJson.h"

#include <nlohmann/json.hpp>

#include <string>

namespace orv {

// One speech-recognition fix the model proposes for a slice of a finished meeting.
struct GeneratedTranscriptFix {
  std::string wrong;
  std::string right;

  static nlohmann::ordered_json schema();

  static constexpr std::string_view jsonTypeName = "GeneratedTranscriptFix";
  static GeneratedTranscriptFix decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
};

} // namespace orv
