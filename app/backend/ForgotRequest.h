#pragma once

#include "base/StrictJson.h"

#include <string>

namespace orv {

// The body of the password-reset call (POST "/api/auth/forgot-password").
struct ForgotRequest {
  std::string email;

  static constexpr std::string_view jsonTypeName = "ForgotRequest";
  static ForgotRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const ForgotRequest&) const = default;
};

} // namespace orv
