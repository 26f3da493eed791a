/*
 * Maps the log-in body to and from JSON, with both keys required and no check on their content.
 */
#include "app/backend/LoginRequest.h"

namespace orv {

LoginRequest LoginRequest::decode(const JsonReader& r) {
  LoginRequest v;
  v.email = r.required<std::string>("email");
  v.password = r.required<std::string>("password");
  return v;
}

void LoginRequest::encode(JsonWriter& w) const {
  w.put("email", email);
  w.put("password", password);
}

} // namespace orv
