#pragma once

#include "app/integrations/MailDraftPlugin.h"
#include "app/integrations/OAuthIntegrationPlugin.h"

#include <functional>
#include <string>
#include <vector>

namespace orv {

// Writes follow-up e-mails into the user's Gmail mailbox as drafts, through the Gmail API with
// the token of a Google sign-in. Nothing is ever sent. Main thread only.
class GmailPlugin final : public OAuthIntegrationPlugin, public MailDraftPlugin {
public:
  static constexpr const char* refreshEndpoint = "/api/integrations/google/refresh";
  // Kept with the plugin; nothing calls it.
  static constexpr const char* googleUserInfoURL = "https://www.googleapis.com/oauth2/v2/userinfo";

  GmailPlugin();
  explicit GmailPlugin(IntegrationEnvironment environment);

  std::string id() const override { return "gmail"; }
  std::string displayName() const override { return "Gmail"; }
  std::string iconName() const override { return "envelope.fill"; }
  IntegrationCategory category() const override { return IntegrationCategory::email; }
  std::string description() const override;
  std::vector<std::string> benefits() const override;
  std::vector<OutputType> supportedOutputTypes() const override { return {OutputType::email}; }

  // POSTs the message to the drafts of "me": `insufficientScope` when a 400 or 403 names a
  // missing scope, `apiError` ("Gmail API error: " + body) for any other failure status.
  void createDraft(const std::string& to, const std::string& subject, const std::string& body,
                   DraftCompletion done) override;
  // The backend's refresh of the Google tokens; no scope is sent.
  void refreshTokens(std::function<void(bool)> done);
  // The message text: To, Subject (each with its line breaks turned into spaces), the content
  // type, an empty line and the body as it is, joined by CR LF.
  static std::string buildRawMessage(const std::string& to, const std::string& subject,
                                     const std::string& body);

  const std::string& gmailAPIBase() const { return gmailAPIBase_; }

private:
  std::string gmailAPIBase_;
  std::string clientId_;
};

} // namespace orv
