/*
 * Supplies the Microsoft-specific part of a sign-in integration: addresses, client, scopes, token
 * accounts and card texts. The base class does the connecting, storing and disconnecting with the
 * config built here once, at construction. Addresses and client set in the environment win over
 * the `OAuthProviders` values.
 */
#include "app/integrations/MicrosoftCalendarPlugin.h"

#include "app/integrations/IntegrationCredentials.h"
#include "app/integrations/OAuthProviders.h"

namespace orv {
namespace {

OAuthFlowHandler::OAuthConfig microsoftCalendarConfig(const IntegrationEnvironment& e) {
  OAuthFlowHandler::OAuthConfig c;
  c.authorizationURL =
      e.microsoftAuthorizationURL.value_or(OAuthProviders::microsoftAuthorizationURL());
  c.tokenExchangeEndpoint = "/api/integrations/microsoft/token";
  c.clientId = e.microsoftCalendarClientId.value_or(OAuthProviders::microsoftCalendarClientId());
  c.redirectURI = OAuthProviders::microsoftRedirectURI;
  // Microsoft issues a refresh token only when `offline_access` is asked for; without it the
  // refresh token account would stay empty.
  c.scopes = {"Calendars.ReadWrite", "offline_access"};
  return c;
}

} // namespace

MicrosoftCalendarPlugin::MicrosoftCalendarPlugin()
    : MicrosoftCalendarPlugin(IntegrationEnvironment{}) {}

// The environment is copied, not moved, into the base: the config is built from it in the same
// argument list, whose evaluation order is unspecified, and `graphAPIBase_` reads it afterwards.
MicrosoftCalendarPlugin::MicrosoftCalendarPlugin(IntegrationEnvironment environment)
    : OAuthIntegrationPlugin(environment, microsoftCalendarConfig(environment),
                             IntegrationCredentials::microsoftCalendarAccessToken,
                             IntegrationCredentials::microsoftCalendarRefreshToken),
      graphAPIBase_(environment.graphAPIBase.value_or(OAuthProviders::graphAPIBase())) {}

std::string MicrosoftCalendarPlugin::description() const {
  return "Create calendar events in your Outlook/Microsoft 365 calendar from AI-generated output "
         "cards.";
}

std::vector<std::string> MicrosoftCalendarPlugin::benefits() const {
  return {"Automatically create calendar events from voice notes",
          "Integrates with your Microsoft 365 workflow",
          "Never miss a follow-up. Events created from action items"};
}

} // namespace orv
