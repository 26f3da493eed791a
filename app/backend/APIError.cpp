/*
 * Carries an error reply between JSON and a value, and picks the one text to show for it.
 */
#include "app/backend/APIError.h"

namespace orv {

std::string APIError::description() const {
  // Presence decides, not content: an `error` of "" is returned as it is, and `message` is not
  // consulted.
  if (error)
    return *error;
  if (message)
    return *message;
  return "An unknown error occurred";
}

APIError APIError::decode(const JsonReader& r) {
  APIError v;
  v.error = r.optional<std::string>("error");
  v.message = r.optional<std::string>("message");
  v.code = r.optional<std::string>("code");
  return v;
}

void APIError::encode(JsonWriter& w) const {
  w.put("error", error);
  w.put("message", message);
  w.put("code", code);
}

} // namespace orv
