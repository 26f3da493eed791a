#pragma once

#include "base/StrictJson.h"

#include <string>

namespace orv {

// The body of the Google sign-in code exchange (POST "/api/auth/google").
struct GoogleRequest {
  std::string code;
  std::string codeVerifier;
  std::string redirectUri;

  static constexpr std::string_view jsonTypeName = "GoogleRequest";
  static GoogleRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const GoogleRequest&) const = default;
};

} // namespace orv
