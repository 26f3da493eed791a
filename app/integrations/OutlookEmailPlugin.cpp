#include "app/integrations/OutlookEmailPlugin.h"

#include "app/integrations/IntegrationCredentials.h"
#include "app/integrations/IntegrationError.h"
#include "app/integrations/OAuthProviders.h"
#include "base/TextJoin.h"

#include <nlohmann/json.hpp>

namespace orv {

// The Graph message records; member names are the field names.
struct OutlookEmailPlugin::MSGraphEmailAddress {
  std::string address;
  nlohmann::json json() const { return {{"address", address}}; }
};

struct OutlookEmailPlugin::MSGraphRecipient {
  MSGraphEmailAddress emailAddress;
  nlohmann::json json() const { return {{"emailAddress", emailAddress.json()}}; }
};

struct OutlookEmailPlugin::MSGraphEmailBody {
  std::string contentType = "text";
  std::string content;
  nlohmann::json json() const { return {{"contentType", contentType}, {"content", content}}; }
};

struct OutlookEmailPlugin::MSGraphMessage {
  std::string subject;
  MSGraphEmailBody body;
  std::vector<MSGraphRecipient> toRecipients;
  nlohmann::json json() const {
    auto recipients = nlohmann::json::array();
    for (const auto& r : toRecipients)
      recipients.push_back(r.json());
    return {{"subject", subject}, {"body", body.json()}, {"toRecipients", recipients}};
  }
};

namespace {

const char* const outlookScopeText = "Reconnect Outlook to let Orvindle write drafts.";

OAuthFlowHandler::OAuthConfig outlookConfig(const IntegrationEnvironment& e) {
  OAuthFlowHandler::OAuthConfig c;
  c.authorizationURL =
      e.microsoftAuthorizationURL.value_or(OAuthProviders::microsoftAuthorizationURL());
  c.tokenExchangeEndpoint = "/api/integrations/microsoft/token";
  c.clientId = e.microsoftMailClientId.value_or(OAuthProviders::microsoftMailClientId());
  c.redirectURI = OAuthProviders::microsoftRedirectURI;
  c.scopes = {"Mail.ReadWrite", "Mail.Send", "offline_access"};
  c.additionalParams = {{"prompt", "select_account"}};
  return c;
}

} // namespace

OutlookEmailPlugin::OutlookEmailPlugin() : OutlookEmailPlugin(IntegrationEnvironment{}) {}

OutlookEmailPlugin::OutlookEmailPlugin(IntegrationEnvironment environment)
    : OAuthIntegrationPlugin(environment, outlookConfig(environment),
                             IntegrationCredentials::outlookEmailAccessToken,
                             IntegrationCredentials::outlookEmailRefreshToken),
      graphAPIBase_(environment.graphAPIBase.value_or(OAuthProviders::graphAPIBase())) {}

std::string OutlookEmailPlugin::description() const {
  return "Send follow-up emails directly from your Outlook / Microsoft 365 account.";
}

std::vector<std::string> OutlookEmailPlugin::benefits() const {
  return {"Send AI-drafted emails straight from Outlook", "No copy-paste, emails go out in one tap",
          "Appears in your Sent Items automatically"};
}

std::string OutlookEmailPlugin::messageJSON(const std::string& to, const std::string& subject,
                                            const std::string& body) {
  MSGraphMessage message{subject, {"text", body}, {{{to}}}};
  // Text that is not UTF-8 goes out with U+FFFD in place of the bad bytes.
  return message.json().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void OutlookEmailPlugin::refreshTokens(std::function<void(bool)> done) {
  refreshTokensThrough(refreshEndpoint, oauthConfig().clientId,
                       TextJoin::joined(oauthConfig().scopes, " "), std::move(done));
}

void OutlookEmailPlugin::createDraft(const std::string& to, const std::string& subject,
                                     const std::string& body, DraftCompletion done) {
  // Any 403 is a missing scope, whatever its body; a 400 is not.
  DraftReplies replies{"Draft saved in Outlook", "Outlook API error: ", outlookScopeText,
                       [](const HttpResponse& r) { return r.status == 403; }};
  postDraft(
      graphAPIBase_ + "/me/messages", messageJSON(to, subject, body),
      [this](std::function<void(bool)> next) { refreshTokens(next); }, std::move(replies),
      std::move(done));
}

} // namespace orv
