#pragma once

#include "base/StrictJson.h"

#include <nlohmann/json.hpp>

#include <string>

namespace orv {

// One follow-up the model lists for a slice of a finished meeting.
struct GeneratedTranscriptAction {
  std::string owner;
  std::string task;

  static nlohmann::ordered_json schema();

  static constexpr std::string_view jsonTypeName = "GeneratedTranscriptAction";
  static GeneratedTranscriptAction decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
};

} // namespace orv
