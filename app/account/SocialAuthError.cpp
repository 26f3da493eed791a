#include "app/account/SocialAuthError.h"

namespace orv {

namespace {
const char* text(SocialAuthError::Kind kind) {
  switch (kind) {
  case SocialAuthError::Kind::invalidURL:
    return "Could not build authorization URL";
  case SocialAuthError::Kind::noCode:
    return "No code returned from sign-in";
  case SocialAuthError::Kind::stateMismatch:
    return "Sign-in response could not be verified";
  case SocialAuthError::Kind::notConfigured:
    return "Google sign-in isn't set up for this installation of Orvindle. Please use your email "
           "and password.";
  case SocialAuthError::Kind::cancelled:
    break;
  }
  return nullptr;
}
} // namespace

std::optional<std::string> SocialAuthError::errorDescription() const {
  if (const char* t = text(kind))
    return t;
  return std::nullopt;
}

const char* SocialAuthError::what() const noexcept {
  const char* t = text(kind);
  return t ? t : "";
}

bool SocialAuthError::isCancellation(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const SocialAuthError& e) {
    return e.kind == Kind::cancelled;
  } catch (...) {
    return false;
  }
}

} // namespace orv
