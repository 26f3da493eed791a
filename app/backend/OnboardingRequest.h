#pragma once

#include "base/StrictJson.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// The body of the onboarding call (POST "/api/onboarding").
struct OnboardingRequest {
  std::string name;
  std::vector<std::string> typingPains; // may be empty; always written
  std::optional<std::string> goalFocus;
  std::string primaryPocket; // a PocketType raw value
  std::optional<bool> privacyMode;

  static constexpr std::string_view jsonTypeName = "OnboardingRequest";
  static OnboardingRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const OnboardingRequest&) const = default;
};

} // namespace orv
