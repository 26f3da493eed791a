#pragma once

#include <string>

namespace orv {

// The OAuth providers' authorization pages, API bases and this build's client identifiers:
// values of the build configuration. Redirects arrive on a loopback listener (RFC 8252): the
// provider is given these URIs with the port the listener got.
class OAuthProviders {
public:
  static const std::string& googleClientId();
  static const std::string& microsoftMailClientId();
  static const std::string& microsoftCalendarClientId();
  // Whether a client identifier names a client: not empty and not a build's placeholder such as
  // "YOUR_MICROSOFT_CLIENT_ID", which no provider knows.
  static bool isClientId(const std::string& clientId);
  static const std::string& googleAuthorizationURL();
  static const std::string& microsoftAuthorizationURL();
  // The provider APIs the integrations call from the application.
  static const std::string& gmailAPIBase();        // Gmail API v1
  static const std::string& graphAPIBase();        // Microsoft Graph v1.0
  static const std::string& googleRevocationURL(); // Google's OAuth 2.0 token revocation

  static constexpr const char* googleRedirectURI = "http://127.0.0.1/oauthredirect";
  static constexpr const char* microsoftRedirectURI = "http://127.0.0.1/oauth-callback/microsoft";
};

} // namespace orv
