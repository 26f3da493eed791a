/*
 * Converts the sign-in exchange body between camelCase fields and snake_case JSON keys; decoding
 * requires code, code_verifier and redirect_uri alike.
 */
#include "app/backend/GoogleRequest.h"

namespace orv {

GoogleRequest GoogleRequest::decode(const JsonReader& r) {
  GoogleRequest v;
  v.code = r.required<std::string>("code");
  v.codeVerifier = r.required<std::string>("code_verifier");
  v.redirectUri = r.required<std::string>("redirect_uri");
  return v;
}

void GoogleRequest::encode(JsonWriter& w) const {
  w.put("code", code);
  w.put("code_verifier", codeVerifier);
  w.put("redirect_uri", redirectUri);
}

} // namespace orv
