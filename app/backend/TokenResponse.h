#pragma once

#include "base/StrictJson.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// The reply of an integration's code exchange and token refresh.
struct TokenResponse {
  std::string accessToken;
  std::optional<std::string> refreshToken;
  std::optional<int64_t> expiresIn; // seconds
  std::optional<std::string> tokenType;

  static constexpr std::string_view jsonTypeName = "TokenResponse";
  static TokenResponse decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const TokenResponse&) const = default;
};

} // namespace orv
