#pragma once

#include "app/integrations/MailDraftPlugin.h"
#include "app/integrations/OAuthIntegrationPlugin.h"

#include <functional>
#include <string>
#include <vector>

namespace orv {

// Writes follow-up e-mails into the user's Outlook or Microsoft 365 mailbox as drafts, through
// Microsoft Graph with the token of a Microsoft sign-in. Nothing is ever sent. Main thread only.
class OutlookEmailPlugin final : public OAuthIntegrationPlugin, public MailDraftPlugin {
public:
  static constexpr const char* refreshEndpoint = "/api/integrations/microsoft/refresh";

  OutlookEmailPlugin();
  explicit OutlookEmailPlugin(IntegrationEnvironment environment);

  std::string id() const override { return "outlook_email"; }
  std::string displayName() const override { return "Outlook Email"; }
  std::string iconName() const override { return "envelope.fill"; }
  IntegrationCategory category() const override { return IntegrationCategory::email; }
  std::string description() const override;
  std::vector<std::string> benefits() const override;
  std::vector<OutputType> supportedOutputTypes() const override { return {OutputType::email}; }

  // POSTs a Graph message (plain-text body, one recipient, subject as given) to "me/messages":
  // `insufficientScope` for any 403, `apiError` ("Outlook API error: " + body) for any other
  // failure status, 400 included.
  void createDraft(const std::string& to, const std::string& subject, const std::string& body,
                   DraftCompletion done) override;
  // The backend's refresh of the Microsoft tokens, with the configured scopes.
  void refreshTokens(std::function<void(bool)> done);
  // The JSON of the draft request.
  static std::string messageJSON(const std::string& to, const std::string& subject,
                                 const std::string& body);

  const std::string& graphAPIBase() const { return graphAPIBase_; }

private:
  struct MSGraphEmailAddress;
  struct MSGraphRecipient;
  struct MSGraphEmailBody;
  struct MSGraphMessage;

  std::string graphAPIBase_;
};

} // namespace orv
