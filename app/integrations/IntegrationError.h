#pragma once

#include "app/backend/OutputType.h"

#include <exception>
#include <string>

namespace orv {

// The error of integration operations and of the OAuth flow, with the text the user is shown.
struct IntegrationError : std::exception {
  enum class Kind {
    networkError,      // underlying: the error it carries
    apiError,          // message
    unsupportedType,   // outputType
    insufficientScope, // message, shown unchanged
    notConnected,
    accessDenied,
    invalidCredentials,
    cancelled,
    notConfigured, // message: the integration's name
  };

  Kind kind = Kind::cancelled;
  std::exception_ptr underlying;
  std::string message;
  OutputType outputType = OutputType::email;

  static IntegrationError networkError(std::exception_ptr underlying);
  static IntegrationError apiError(std::string message);
  static IntegrationError unsupportedType(OutputType type);
  static IntegrationError insufficientScope(std::string message);
  static IntegrationError notConnected();
  static IntegrationError accessDenied();
  static IntegrationError invalidCredentials();
  static IntegrationError cancelled();
  // This installation has no sign-in client for the integration's provider, so no sign-in can
  // start.
  static IntegrationError notConfigured(std::string integrationName);

  // The user-facing text.
  const std::string& errorDescription() const { return text_; }
  const char* what() const noexcept override { return text_.c_str(); }

private:
  IntegrationError(Kind kind, std::string text) : kind(kind), text_(std::move(text)) {}
  std::string text_;
};

} // namespace orv
