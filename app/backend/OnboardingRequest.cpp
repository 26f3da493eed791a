/*
 * Maps the onboarding answers to and from JSON under snake-case keys. The goal and the privacy
 * choice may be absent, while the name, the typing pains and the primary pocket are required.
 */
#include "app/backend/OnboardingRequest.h"

namespace orv {

OnboardingRequest OnboardingRequest::decode(const JsonReader& r) {
  OnboardingRequest v;
  v.name = r.required<std::string>("name");
  v.typingPains = r.required<std::vector<std::string>>("typing_pains");
  v.goalFocus = r.optional<std::string>("goal_focus");
  v.primaryPocket = r.required<std::string>("primary_pocket");
  v.privacyMode = r.optional<bool>("privacy_mode");
  return v;
}

void OnboardingRequest::encode(JsonWriter& w) const {
  w.put("name", name);
  w.put("typing_pains", typingPains);
  w.put("goal_focus", goalFocus);
  w.put("primary_pocket", primaryPocket);
  w.put("privacy_mode", privacyMode);
}

} // namespace orv
