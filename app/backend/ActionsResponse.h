#pragma once

#include "app/backend/ActionItem.h"
#include "base/StrictJson.h"

#include <string>
#include <vector>

namespace orv {

// The reply of both action endpoints; one bad item fails the whole reply.
struct ActionsResponse {
  std::vector<ActionItem> actions;

  static constexpr std::string_view jsonTypeName = "ActionsResponse";
  static ActionsResponse decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const ActionsResponse&) const = default;
};

} // namespace orv
