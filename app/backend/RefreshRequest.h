#pragma once

#include "base/StrictJson.h"

#include <optional>
#include <string>

namespace orv {

// The body of an integration's token refresh (POST "/api/integrations/<provider>/refresh").
struct RefreshRequest {
  std::string refreshToken;
  std::optional<std::string> clientId;
  std::optional<std::string> scope;
  std::string publicClient = "true"; // the text "true", not a JSON boolean

  static constexpr std::string_view jsonTypeName = "RefreshRequest";
  static RefreshRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const RefreshRequest&) const = default;
};

} // namespace orv
