/*
 * Converts the password-reset body to and from JSON; its one member, email, is required.
 */
#include "app/backend/ForgotRequest.h"

namespace orv {

ForgotRequest ForgotRequest::decode(const JsonReader& r) {
  ForgotRequest v;
  v.email = r.required<std::string>("email");
  return v;
}

void ForgotRequest::encode(JsonWriter& w) const {
  w.put("email", email);
}

} // namespace orv
