/*
 * Converts the code-exchange body to and from snake_case JSON, with scope as the one optional
 * member.
 */
#include "app/backend/ExchangeRequest.h"

namespace orv {

ExchangeRequest ExchangeRequest::decode(const JsonReader& r) {
  ExchangeRequest v;
  v.code = r.required<std::string>("code");
  v.redirectUri = r.required<std::string>("redirect_uri");
  v.clientId = r.required<std::string>("client_id");
  v.codeVerifier = r.required<std::string>("code_verifier");
  v.scope = r.optional<std::string>("scope");
  // Read as a string to match the text "true" that encode writes by default; both directions must
  // keep the same type.
  v.publicClient = r.required<std::string>("public_client");
  return v;
}

void ExchangeRequest::encode(JsonWriter& w) const {
  w.put("code", code);
  w.put("redirect_uri", redirectUri);
  w.put("client_id", clientId);
  w.put("code_verifier", codeVerifier);
  w.put("scope", scope);
  w.put("public_client", publicClient);
}

} // namespace orv
