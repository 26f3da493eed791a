/*
 * Maps each error code to a fixed sentence, shared by description() and what(); what() returns a
 * string literal, so its pointer outlives the error object.
 */
#include "platform/websession/WebAuthSessionError.h"

namespace orv {

namespace {
const char* text(WebAuthSessionError::Code code) {
  switch (code) {
  case WebAuthSessionError::Code::canceledLogin:
    return "The sign-in was cancelled.";
  case WebAuthSessionError::Code::failedToStart:
    return "The sign-in could not be started in the browser.";
  case WebAuthSessionError::Code::callbackListenerFailed:
    return "The sign-in could not receive the browser's answer.";
  }
  // Reached for a value outside the enumerators, which a cast can produce.
  return "The sign-in failed.";
}
} // namespace

std::string WebAuthSessionError::description() const {
  return text(code);
}

const char* WebAuthSessionError::what() const noexcept {
  return text(code);
}

} // namespace orv
