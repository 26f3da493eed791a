#include "app/backend/RefreshRequest.h"

namespace orv {

RefreshRequest RefreshRequest::decode(const JsonReader& r) {
  RefreshRequest v;
  v.refreshToken = r.required<std::string>("refresh_token");
  v.clientId = r.optional<std::string>("client_id");
  v.scope = r.optional<std::string>("scope");
  v.publicClient = r.required<std::string>("public_client");
  return v;
}

void RefreshRequest::encode(JsonWriter& w) const {
  w.put("refresh_token", refreshToken);
  w.put("client_id", clientId);
  w.put("scope", scope);
  w.put("public_client", publicClient);
}

} // namespace orv
