/*
 * Turns a failure's kind into the text shown to the user, drawing on text or code only for the
 * kinds that carry them.
 */
#include "app/backend/NetworkError.h"

namespace orv {

std::string NetworkError::description() const {
  // With no default label, a compiler can warn when a new kind lacks its text. Example:
  // clientError(404) gives "Request failed (Error 404)", while serverFull leaves its 507 out.
  switch (kind) {
  case Kind::decodingError:
    return "Failed to parse response: " + text;
  case Kind::apiError:
    return text;
  case Kind::clientError:
    return "Request failed (Error " + std::to_string(code) + ")";
  case Kind::serverError:
    return "Server error (Error " + std::to_string(code) + "). Please try again later.";
  case Kind::serverFull:
    return "The server could not save this: it is out of space. Please try again later.";
  case Kind::unknown:
    return "Unknown error (Error " + std::to_string(code) + ")";
  case Kind::invalidURL:
    return "Invalid URL";
  case Kind::invalidResponse:
    return "Invalid response from server";
  case Kind::unauthorized:
    return "Please log in to continue";
  case Kind::noInternet:
    return "No internet connection";
  case Kind::keyringLocked:
    return "The keyring is locked: your sign-in cannot be read until it is unlocked";
  }
  return {};
}

} // namespace orv
