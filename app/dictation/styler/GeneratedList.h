#pragma once

#include "base/StrictJson.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace orv::OnDeviceStyler {

// The list the model fills in for a list take.
struct GeneratedList {
  std::string heading;
  std::vector<std::string> items;

  // Its JSON schema, with what the model is told about each property.
  static nlohmann::ordered_json schema();

  static constexpr std::string_view jsonTypeName = "GeneratedList";
  static GeneratedList decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
};

} // namespace orv::OnDeviceStyler
