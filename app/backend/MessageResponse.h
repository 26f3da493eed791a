#pragma once

#include "base/StrictJson.h"

#include <string>

namespace orv {

// A plain acknowledgement (forgot-password, resend-verification, logout, delete-account).
struct MessageResponse {
  std::string message;

  static constexpr std::string_view jsonTypeName = "MessageResponse";
  static MessageResponse decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MessageResponse&) const = default;
};

} // namespace orv
