#pragma once

#include "base/StrictJson.h"

#include <string>

namespace orv {

// A question the backend proposes for a review card.
struct MeetingWireQuestion {
  std::string id;
  std::string text;
  bool isExternalEffect = false;

  static constexpr std::string_view jsonTypeName = "MeetingWireQuestion";
  static MeetingWireQuestion decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingWireQuestion&) const = default;
};

} // namespace orv
