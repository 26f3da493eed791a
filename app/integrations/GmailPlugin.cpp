/*
 * Signs in to Google for Gmail and writes drafts through the Gmail API. The OAuth base class
 * receives the sign-in settings and the two token keys, while this class adds the message text,
 * the JSON body and the test for a missing scope. A draft goes from buildRawMessage through
 * base64url into postDraft, which is also handed the way to refresh the tokens. Addresses and the
 * client identifier come from the environment when set there, else from the provider defaults.
 */
#include "app/integrations/GmailPlugin.h"

#include "app/integrations/IntegrationCredentials.h"
#include "app/integrations/IntegrationError.h"
#include "app/integrations/OAuthProviders.h"
#include "base/Crypto.h"
#include "base/TextJoin.h"
#include "base/TextLines.h"
#include "base/Utf8.h"

#include <nlohmann/json.hpp>

namespace orv {
namespace {

const char* const gmailScopeText = "Reconnect Gmail to let Orvindle write drafts.";

// One line of a header: the text's line breaks become single spaces.
std::string gmailHeaderLine(const std::string& text) {
  const auto pieces = TextLines::split(text);
  return TextJoin::joined(std::vector<std::string>(pieces.begin(), pieces.end()), " ");
}

// Google hands out a refresh token for offline access, and asking for consent again makes it do so
// on a repeated sign-in too. Without these parameters a reconnect could end with an access token
// alone.
OAuthFlowHandler::OAuthConfig gmailConfig(const IntegrationEnvironment& e) {
  OAuthFlowHandler::OAuthConfig c;
  c.authorizationURL = e.googleAuthorizationURL.value_or(OAuthProviders::googleAuthorizationURL());
  c.tokenExchangeEndpoint = "/api/integrations/google/token";
  c.clientId = e.googleClientId.value_or(OAuthProviders::googleClientId());
  c.redirectURI = OAuthProviders::googleRedirectURI;
  c.scopes = {"https://www.googleapis.com/auth/gmail.compose",
              "https://www.googleapis.com/auth/userinfo.email"};
  c.additionalParams = {{"access_type", "offline"}, {"prompt", "consent"}};
  return c;
}

} // namespace

GmailPlugin::GmailPlugin() : GmailPlugin(IntegrationEnvironment{}) {}

// The environment is copied into the base class and not moved, because the members initialised
// after it still read from it.
GmailPlugin::GmailPlugin(IntegrationEnvironment environment)
    : OAuthIntegrationPlugin(environment, gmailConfig(environment),
                             IntegrationCredentials::gmailAccessToken,
                             IntegrationCredentials::gmailRefreshToken),
      gmailAPIBase_(environment.gmailAPIBase.value_or(OAuthProviders::gmailAPIBase())),
      clientId_(environment.googleClientId.value_or(OAuthProviders::googleClientId())) {}

std::string GmailPlugin::description() const {
  return "Send follow-up emails directly from your Gmail account.";
}

std::vector<std::string> GmailPlugin::benefits() const {
  return {"Send AI-drafted emails straight from your Gmail",
          "No copy-paste, emails go out in one tap",
          "Appears in your Gmail Sent folder automatically"};
}

// A line break left in a header value would begin a new header: the subject "Hi\nBcc: x" becomes
// "Hi Bcc: x" and stays one line. The body needs no such step, since it follows the empty line
// that ends the headers.
std::string GmailPlugin::buildRawMessage(const std::string& to, const std::string& subject,
                                         const std::string& body) {
  return "To: " + gmailHeaderLine(to) + "\r\nSubject: " + gmailHeaderLine(subject) +
         "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + body;
}

void GmailPlugin::refreshTokens(std::function<void(bool)> done) {
  refreshTokensThrough(refreshEndpoint, clientId_, std::nullopt, std::move(done));
}

void GmailPlugin::createDraft(const std::string& to, const std::string& subject,
                              const std::string& body, DraftCompletion done) {
  const auto raw = buildRawMessage(to, subject, body);
  // Gmail expects the whole message base64url-encoded in "raw". This also keeps the JSON plain
  // ASCII; dump() would throw on a body with invalid UTF-8.
  auto json =
      nlohmann::json{{"message", {{"raw", Crypto::base64URL(ByteVector(raw.begin(), raw.end()))}}}};
  DraftReplies replies{"Draft saved in Gmail", "Gmail API error: ", gmailScopeText,
                       [](const HttpResponse& r) {
                         // Both the status and a word must match. A 403 with "Insufficient
                         // Permission" counts as a missing scope, while a 400 with "Invalid To
                         // header" does not and is reported as an API error. A body that is not
                         // valid UTF-8 is treated as empty and so matches no word.
                         if (r.status != 403 && r.status != 400)
                           return false;
                         // Case-sensitive words of a UTF-8 body.
                         const std::string text = Utf8::isValid(r.body) ? r.body : "";
                         for (const char* word : {"insufficient", "scope", "Insufficient"})
                           if (text.find(word) != std::string::npos)
                             return true;
                         return false;
                       }};
  // The refresh callback holds a bare this, so it must not be called after the plugin is gone.
  postDraft(
      gmailAPIBase_ + "/users/me/drafts", json.dump(),
      [this](std::function<void(bool)> next) { refreshTokens(next); }, std::move(replies),
      std::move(done));
}

} // namespace orv
