#pragma once

#include "base/StrictJson.h"

#include <nlohmann/json.hpp>

#include <string>

namespace orv {

// One action the model lists for a transcript slice.
struct GeneratedMeetingSliceAction {
  std::string owner;
  std::string task;

  static nlohmann::ordered_json schema();

  static constexpr std::string_view jsonTypeName = "GeneratedMeetingSliceAction";
  static GeneratedMeetingSliceAction decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
};

} // namespace orv
