/*
 * Supplies the Google Calendar sign-in settings and card texts, and leaves connecting and
 * disconnecting to the OAuth base class. The settings take the environment's address and client
 * identifier when present, else the provider defaults.
 */
#include "app/integrations/GoogleCalendarPlugin.h"

#include "app/integrations/IntegrationCredentials.h"
#include "app/integrations/OAuthProviders.h"

namespace orv {
namespace {

// The redirect address and token endpoint are the ones Gmail uses, but the scope covers calendar
// events alone. Offline access with renewed consent makes Google return a refresh token on a
// repeated sign-in too.
OAuthFlowHandler::OAuthConfig googleCalendarConfig(const IntegrationEnvironment& e) {
  OAuthFlowHandler::OAuthConfig c;
  c.authorizationURL = e.googleAuthorizationURL.value_or(OAuthProviders::googleAuthorizationURL());
  c.tokenExchangeEndpoint = "/api/integrations/google/token";
  c.clientId = e.googleClientId.value_or(OAuthProviders::googleClientId());
  c.redirectURI = OAuthProviders::googleRedirectURI;
  c.scopes = {"https://www.googleapis.com/auth/calendar.events"};
  c.additionalParams = {{"access_type", "offline"}, {"prompt", "consent"}};
  return c;
}

} // namespace

GoogleCalendarPlugin::GoogleCalendarPlugin() : GoogleCalendarPlugin(IntegrationEnvironment{}) {}

// The calendar's own token keys keep its pair apart from Gmail's, so signing in to one does not
// overwrite the other's tokens.
GoogleCalendarPlugin::GoogleCalendarPlugin(IntegrationEnvironment environment)
    : OAuthIntegrationPlugin(environment, googleCalendarConfig(environment),
                             IntegrationCredentials::googleCalendarAccessToken,
                             IntegrationCredentials::googleCalendarRefreshToken) {}

std::string GoogleCalendarPlugin::description() const {
  return "Create calendar events in your Google Calendar from AI-generated output cards.";
}

std::vector<std::string> GoogleCalendarPlugin::benefits() const {
  return {"Automatically create calendar events from voice notes",
          "Sync across all your devices via Google Calendar",
          "Never miss a follow-up. Events created from action items"};
}

} // namespace orv
