#include "app/backend/UserResponse.h"

namespace orv {

UserResponse UserResponse::decode(const JsonReader& r) {
  UserResponse v;
  v.user = r.optional<User>("user");
  v.authenticated = r.required<bool>("authenticated");
  v.token = r.optional<std::string>("token");
  return v;
}

void UserResponse::encode(JsonWriter& w) const {
  w.put("user", user);
  w.put("authenticated", authenticated);
  w.put("token", token);
}

} // namespace orv
