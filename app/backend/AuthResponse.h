#pragma once

#include "app/backend/User.h"
#include "base/StrictJson.h"

#include <string>

namespace orv {

// The reply of sign-up, log-in and Google sign-in; the caller stores the token.
struct AuthResponse {
  std::string message;
  User user;
  std::string token;

  static constexpr std::string_view jsonTypeName = "AuthResponse";
  static AuthResponse decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const AuthResponse&) const = default;
};

} // namespace orv
