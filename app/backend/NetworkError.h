#pragma once

#include <cstdint>
#include <string>

namespace orv {

// Every failure the backend client detects itself, with the text a user is shown for it.
// Transport failures (no connection, time-out, unknown host) are not NetworkErrors.
struct NetworkError {
  enum class Kind {
    decodingError, // text: the decoding failure's own description
    apiError,      // text: shown unchanged
    clientError,   // code: HTTP status
    serverError,   // code: HTTP status
    serverFull,    // the server had no room to save (507); nothing was kept
    unknown,       // code: HTTP status
    invalidURL,
    invalidResponse,
    unauthorized,
    noInternet,
    keyringLocked, // the session token is there but cannot be read yet (a locked keyring)
  };

  Kind kind = Kind::unknown;
  std::string text;
  int64_t code = 0;
  // The HTTP status of the reply it was made from; 0 when there was no reply.
  int64_t status = 0;

  static NetworkError decodingError(std::string failureDescription) {
    return {Kind::decodingError, std::move(failureDescription), 0};
  }
  static NetworkError apiError(std::string message) {
    return {Kind::apiError, std::move(message), 0};
  }
  static NetworkError clientError(int64_t status) { return {Kind::clientError, {}, status}; }
  static NetworkError serverError(int64_t status) { return {Kind::serverError, {}, status}; }
  static NetworkError serverFull() { return {Kind::serverFull, {}, 507}; }
  static NetworkError unknown(int64_t status) { return {Kind::unknown, {}, status}; }
  static NetworkError invalidURL() { return {Kind::invalidURL, {}, 0}; }
  static NetworkError invalidResponse() { return {Kind::invalidResponse, {}, 0}; }
  static NetworkError unauthorized() { return {Kind::unauthorized, {}, 0}; }
  static NetworkError noInternet() { return {Kind::noInternet, {}, 0}; }
  static NetworkError keyringLocked() { return {Kind::keyringLocked, {}, 0}; }

  // The user-facing text; the only one the client produces.
  std::string description() const;
};

} // namespace orv
