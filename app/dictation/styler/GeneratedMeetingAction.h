#pragma once

#include "base/StrictJson.h"

#include <nlohmann/json.hpp>

#include <string>

namespace orv::OnDeviceStyler {

// One action of the meeting notes the model fills in.
struct GeneratedMeetingAction {
  std::string owner;
  std::string task;
  std::string due;

  static nlohmann::ordered_json schema();

  static constexpr std::string_view jsonTypeName = "GeneratedMeetingAction";
  static GeneratedMeetingAction decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
};

} // namespace orv::OnDeviceStyler
