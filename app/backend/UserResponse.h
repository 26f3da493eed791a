#pragma once

#include "app/backend/User.h"
#include "base/StrictJson.h"

#include <optional>
#include <string>

namespace orv {

// The reply of the current-user call and of e-mail verification.
struct UserResponse {
  std::optional<User> user;
  bool authenticated = false;
  std::optional<std::string> token;

  static constexpr std::string_view jsonTypeName = "UserResponse";
  static UserResponse decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const UserResponse&) const = default;
};

} // namespace orv
