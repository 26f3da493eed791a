#include "app/backend/SignupRequest.h"

namespace orv {

SignupRequest SignupRequest::decode(const JsonReader& r) {
  SignupRequest v;
  v.email = r.required<std::string>("email");
  v.password = r.required<std::string>("password");
  v.name = r.optional<std::string>("name");
  v.acceptedTerms = r.required<bool>("accepted_terms");
  return v;
}

void SignupRequest::encode(JsonWriter& w) const {
  w.put("email", email);
  w.put("password", password);
  w.put("name", name);
  w.put("accepted_terms", acceptedTerms);
}

} // namespace orv
