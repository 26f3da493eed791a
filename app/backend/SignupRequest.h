#pragma once

#include "base/StrictJson.h"

#include <optional>
#include <string>

namespace orv {

// The body of the sign-up call (POST "/api/auth/signup").
struct SignupRequest {
  std::string email;
  std::string password;
  std::optional<std::string> name;
  bool acceptedTerms = false;

  static constexpr std::string_view jsonTypeName = "SignupRequest";
  static SignupRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const SignupRequest&) const = default;
};

} // namespace orv
