#include "app/integrations/OAuthProviders.h"

namespace orv {

const std::string& OAuthProviders::googleClientId() {
  static const std::string value = ORV_GOOGLE_CLIENT_ID;
  return value;
}

const std::string& OAuthProviders::microsoftMailClientId() {
  static const std::string value = ORV_MICROSOFT_MAIL_CLIENT_ID;
  return value;
}

const std::string& OAuthProviders::microsoftCalendarClientId() {
  static const std::string value = ORV_MICROSOFT_CALENDAR_CLIENT_ID;
  return value;
}

bool OAuthProviders::isClientId(const std::string& clientId) {
  return !clientId.empty() && !clientId.starts_with("YOUR_");
}

const std::string& OAuthProviders::googleAuthorizationURL() {
  static const std::string value = ORV_GOOGLE_AUTHORIZATION_URL;
  return value;
}

const std::string& OAuthProviders::microsoftAuthorizationURL() {
  static const std::string value = ORV_MICROSOFT_AUTHORIZATION_URL;
  return value;
}

const std::string& OAuthProviders::gmailAPIBase() {
  static const std::string value = ORV_GMAIL_API_BASE;
  return value;
}

const std::string& OAuthProviders::graphAPIBase() {
  static const std::string value = ORV_GRAPH_API_BASE;
  return value;
}

const std::string& OAuthProviders::googleRevocationURL() {
  static const std::string value = ORV_GOOGLE_REVOCATION_URL;
  return value;
}

} // namespace orv
