#include "app/backend/VerifyRequest.h"

namespace orv {

VerifyRequest VerifyRequest::decode(const JsonReader& r) {
  VerifyRequest v;
  v.code = r.required<std::string>("code");
  return v;
}

void VerifyRequest::encode(JsonWriter& w) const {
  w.put("code", code);
}

} // namespace orv
