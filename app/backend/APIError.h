#pragma once

#include "base/StrictJson.h"

#include <optional>
#include <string>

namespace orv {

// The backend's own error body of a 4xx reply ("error", "message", "code"; all optional).
struct APIError {
  std::optional<std::string> error;   // first choice for display
  std::optional<std::string> message; // second choice for display
  std::optional<std::string> code;    // never displayed; "EMAIL_VERIFICATION_REQUIRED" is acted on

  // `error`, else `message`, else "An unknown error occurred".
  std::string description() const;

  // Any JSON object decodes, one with none of the members included; a member of another JSON
  // type than text fails.
  static constexpr std::string_view jsonTypeName = "APIError";
  static APIError decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const APIError&) const = default;
};

} // namespace orv
