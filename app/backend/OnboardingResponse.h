#pragma once

#include "app/backend/User.h"
#include "base/StrictJson.h"

#include <optional>
#include <string>

namespace orv {

// The reply of the onboarding call; {} and {"user": null} carry no user.
struct OnboardingResponse {
  std::optional<User> user;

  static constexpr std::string_view jsonTypeName = "OnboardingResponse";
  static OnboardingResponse decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const OnboardingResponse&) const = default;
};

} // namespace orv
