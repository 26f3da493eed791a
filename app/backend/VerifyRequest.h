#pragma once

#include "base/StrictJson.h"

#include <string>

namespace orv {

// The body of the e-mail verification call (POST "/api/auth/verify-email").
struct VerifyRequest {
  std::string code;

  static constexpr std::string_view jsonTypeName = "VerifyRequest";
  static VerifyRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const VerifyRequest&) const = default;
};

} // namespace orv
