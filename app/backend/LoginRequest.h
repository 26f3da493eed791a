#pragma once

#include "base/StrictJson.h"

#include <string>

namespace orv {

// The body of the log-in call (POST "/api/auth/login").
struct LoginRequest {
  std::string email;
  std::string password;

  static constexpr std::string_view jsonTypeName = "LoginRequest";
  static LoginRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const LoginRequest&) const = default;
};

} // namespace orv
