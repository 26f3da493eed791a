#pragma once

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
};

} // namespace orv
