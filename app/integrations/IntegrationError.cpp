/*
 * Builds integration errors, each with its kind, its finished user text and the extra fields that
 * kind uses. Fields a kind does not use keep their defaults, so outputType means something for
 * unsupportedType alone.
 */
#include "app/integrations/IntegrationError.h"

#include "app/backend/APIClient.h"

namespace orv {

// The text is made first, while the pointer is still held; only then is the pointer moved into the
// error.
IntegrationError IntegrationError::networkError(std::exception_ptr underlying) {
  IntegrationError e(Kind::networkError, "Network error: " + APIClient::describe(underlying));
  e.underlying = std::move(underlying);
  return e;
}

// The prefix goes into the user text only: for "quota" the text is "API error: quota" and message
// stays "quota".
IntegrationError IntegrationError::apiError(std::string message) {
  IntegrationError e(Kind::apiError, "API error: " + message);
  e.message = std::move(message);
  return e;
}

IntegrationError IntegrationError::unsupportedType(OutputType type) {
  IntegrationError e(Kind::unsupportedType,
                     displayName(type) + " is not supported by this integration.");
  e.outputType = type;
  return e;
}

// The message is copied into the user text before it is moved into the field, so both hold the
// same words.
IntegrationError IntegrationError::insufficientScope(std::string message) {
  IntegrationError e(Kind::insufficientScope, message);
  e.message = std::move(message);
  return e;
}

IntegrationError IntegrationError::notConnected() {
  return {Kind::notConnected, "Integration is not connected. Please connect first."};
}

IntegrationError IntegrationError::accessDenied() {
  return {Kind::accessDenied, "Access was denied. Please check permissions in Settings."};
}

IntegrationError IntegrationError::invalidCredentials() {
  return {Kind::invalidCredentials, "Invalid credentials. Please reconnect."};
}

IntegrationError IntegrationError::cancelled() {
  return {Kind::cancelled, "Operation was cancelled."};
}

IntegrationError IntegrationError::notConfigured(std::string integrationName) {
  IntegrationError e(Kind::notConfigured,
                     integrationName +
                         " can't be connected: this installation of Orvindle has no sign-in set "
                         "up for it.");
  // Holds the bare name, so callers need not cut it out of the sentence.
  e.message = std::move(integrationName);
  return e;
}

} // namespace orv
