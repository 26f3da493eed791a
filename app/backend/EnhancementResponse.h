#pragma once

#include "base/StrictJson.h"

#include <optional>
#include <string>

namespace orv {

// The reply of the enhancement call (POST "/api/enhance").
struct EnhancementResponse {
  std::string enhancedText;
  std::optional<std::string> title;

  static constexpr std::string_view jsonTypeName = "EnhancementResponse";
  static EnhancementResponse decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const EnhancementResponse&) const = default;
};

} // namespace orv
