/*
 * Carries the sign-in reply to and from JSON; decoding fails unless message, user and token are
 * all there.
 */
#include "app/backend/AuthResponse.h"

namespace orv {

AuthResponse AuthResponse::decode(const JsonReader& r) {
  AuthResponse v;
  v.message = r.required<std::string>("message");
  v.user = r.required<User>("user");
  v.token = r.required<std::string>("token");
  return v;
}

void AuthResponse::encode(JsonWriter& w) const {
  w.put("message", message);
  w.put("user", user);
  w.put("token", token);
}

} // namespace orv
