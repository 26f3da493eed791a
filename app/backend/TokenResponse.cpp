#include "app/backend/TokenResponse.h"

namespace orv {

TokenResponse TokenResponse::decode(const JsonReader& r) {
  TokenResponse v;
  v.accessToken = r.required<std::string>("access_token");
  v.refreshToken = r.optional<std::string>("refresh_token");
  v.expiresIn = r.optional<int64_t>("expires_in");
  v.tokenType = r.optional<std::string>("token_type");
  return v;
}

void TokenResponse::encode(JsonWriter& w) const {
  w.put("access_token", accessToken);
  w.put("refresh_token", refreshToken);
  w.put("expires_in", expiresIn);
  w.put("token_type", tokenType);
}

} // namespace orv
