#include "app/backend/OnboardingResponse.h"

namespace orv {

OnboardingResponse OnboardingResponse::decode(const JsonReader& r) {
  OnboardingResponse v;
  v.user = r.optional<User>("user");
  return v;
}

void OnboardingResponse::encode(JsonWriter& w) const {
  w.put("user", user);
}

} // namespace orv
