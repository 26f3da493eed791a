#include "app/backend/User.h"

#include "base/Graphemes.h"
#include "base/TextFolding.h"

namespace orv {

std::string User::displayName() const {
  if (name)
    return *name;
  return email.substr(0, email.find('@'));
}

std::string User::initials() const {
  if (!name || name->empty())
    return TextFolding::uppercased(std::string(Graphemes::prefix(email, 1)));
  std::string taken;
  std::string_view rest = *name;
  for (int part = 0; part < 2; ++part) {
    auto space = rest.find(' ');
    taken += std::string(Graphemes::prefix(rest.substr(0, space), 1));
    if (space == std::string_view::npos)
      break;
    rest.remove_prefix(space + 1);
  }
  return TextFolding::uppercased(taken);
}

User User::decode(const JsonReader& r) {
  User v;
  v.id = r.required<int64_t>("id");
  v.email = r.required<std::string>("email");
  v.name = r.optional<std::string>("name");
  v.createdAt = r.required<std::string>("created_at");
  v.primaryPocket = r.optional<std::string>("primary_pocket");
  v.onboardingComplete = r.optional<bool>("onboarding_complete");
  v.privacyMode = r.optional<bool>("privacy_mode");
  v.emailVerified = r.optional<bool>("email_verified");
  v.emailVerificationDeadline = r.optional<std::string>("email_verification_deadline");
  v.isAdmin = r.optional<bool>("is_admin");
  return v;
}

void User::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("email", email);
  w.put("name", name);
  w.put("created_at", createdAt);
  w.put("primary_pocket", primaryPocket);
  w.put("onboarding_complete", onboardingComplete);
  w.put("privacy_mode", privacyMode);
  w.put("email_verified", emailVerified);
  w.put("email_verification_deadline", emailVerificationDeadline);
  w.put("is_admin", isAdmin);
}

} // namespace orv
