#pragma once

#include <exception>
#include <optional>
#include <string>

namespace orv {

// Why a Google sign-in stopped before the backend exchange.
struct SocialAuthError : std::exception {
  enum class Kind {
    invalidURL,    // the authorization URL cannot be formed
    noCode,        // the redirect carries no usable code
    cancelled,     // the sign-in was cancelled: a silent stop, no text
    stateMismatch, // the redirect's state is missing or differs
    notConfigured, // this installation has no Google client: no sign-in can start
  };

  Kind kind = Kind::cancelled;

  SocialAuthError() = default;
  explicit SocialAuthError(Kind kind) : kind(kind) {}

  // True for a SocialAuthError of kind `cancelled`: the stop that shows nothing.
  static bool isCancellation(const std::exception_ptr& error);
  // The user-facing text; none for `cancelled`.
  std::optional<std::string> errorDescription() const;
  const char* what() const noexcept override;
};

} // namespace orv
