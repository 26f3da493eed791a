#pragma once

#include "base/StrictJson.h"

#include <optional>
#include <string>

namespace orv {

// The reply of the profile-image call. The key "hasProfileImage" is camel case.
struct ProfileImageResponse {
  bool hasProfileImage = false;
  std::optional<std::string> data; // a data URL: the Base64 after ";base64," is the image file

  static constexpr std::string_view jsonTypeName = "ProfileImageResponse";
  static ProfileImageResponse decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const ProfileImageResponse&) const = default;
};

} // namespace orv
