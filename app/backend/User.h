#pragma once

#include "base/StrictJson.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// The signed-in account as the backend describes it.
struct User {
  int64_t id = 0;
  std::string email;
  std::optional<std::string> name;
  std::string createdAt;                    // timestamp text, kept as received
  std::optional<std::string> primaryPocket; // a PocketType raw value
  std::optional<bool> onboardingComplete;
  std::optional<bool> privacyMode;
  std::optional<bool> emailVerified;
  std::optional<std::string> emailVerificationDeadline;
  std::optional<bool> isAdmin;

  // The name as stored (even empty), else the e-mail before its first "@".
  std::string displayName() const;
  // The upper-cased first characters of the name's first two space-separated parts, else of
  // the e-mail.
  std::string initials() const;

  static constexpr std::string_view jsonTypeName = "User";
  static User decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const User&) const = default;
};

} // namespace orv
