#pragma once

#include "app/integrations/DraftResult.h"
#include "app/integrations/IntegrationEnvironment.h"
#include "app/integrations/OAuthFlowHandler.h"
#include "app/integrations/ObservableIntegrationPlugin.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

// The life of a plugin connected through an OAuth sign-in: it starts `connected` exactly when
// an access token is stored (no network, no check of the token); connect runs the flow and
// the backend's code exchange and stores the tokens; disconnect forgets them (they are not
// revoked). Tokens live in the keychain under "integration_" + the plugin's keys.
class OAuthIntegrationPlugin : public ObservableIntegrationPlugin {
public:
  ~OAuthIntegrationPlugin() override;

  IntegrationConnectMode connectMode() const override {
    return IntegrationConnectMode::oauthSignIn();
  }
  // An IntegrationError from the flow leaves `disconnected` and is passed on; any other error
  // leaves `error` and becomes `networkError`. Without a client identifier nothing starts: it
  // fails with `notConfigured` and stays `disconnected`.
  void connect(Completion done) override;
  // A client identifier is configured (not none, not the build's placeholder).
  bool isSetUp() const override;
  // Never fails.
  void disconnect(Completion done) override;

  const OAuthFlowHandler::OAuthConfig& oauthConfig() const { return oauthConfig_; }
  OAuthFlowHandler& oauthHandler() { return *oauthHandler_; }
  const std::string& keychainAccessTokenKey() const { return accessTokenKey_; }
  const std::string& keychainRefreshTokenKey() const { return refreshTokenKey_; }

protected:
  OAuthIntegrationPlugin(IntegrationEnvironment environment, OAuthFlowHandler::OAuthConfig config,
                         std::string accessTokenKey, std::string refreshTokenKey);

  // Trades the stored refresh token for new tokens through the backend: true and `connected`
  // when it worked; false and `disconnected` when no refresh token is stored or the call
  // failed.
  void refreshTokensThrough(const std::string& endpoint, std::optional<std::string> clientId,
                            std::optional<std::string> scope, std::function<void(bool)> done);

  // Sends a provider request with the stored access token: `notConnected` unless connected,
  // `invalidCredentials` without a token. A 401 refreshes (`refresh`) and, when that worked and
  // a token can be read again, sends once more with it; otherwise the 401 is the answer. A
  // transport failure comes back as its TransportError.
  using Refresh = std::function<void(std::function<void(bool)>)>;
  void sendAuthorized(HttpRequest request, Refresh refresh,
                      std::function<void(Outcome<HttpResponse>)> done);

  // How a mail provider's replies to a draft read.
  struct DraftReplies {
    std::string saved;       // the success message
    std::string errorPrefix; // before the body of a failure
    std::string scopeText;   // the text of a missing scope
    std::function<bool(const HttpResponse&)> isScopeFailure;
  };
  // POSTs a JSON draft to `url` through sendAuthorized: a 2xx reply is a draft with the reply's
  // "id" when it is a text (a body that is not JSON is no error); a scope failure is
  // `insufficientScope`; any other reply `apiError` with the prefix and the body ("Unknown
  // error" when it is not UTF-8).
  void postDraft(const std::string& url, std::string json, Refresh refresh, DraftReplies replies,
                 std::function<void(Outcome<DraftResult>)> done);

  const IntegrationEnvironment& environment() const { return env_; }
  KeychainManager& keychain() const { return env_.keychainOrShared(); }
  std::string account(const std::string& key) const;
  // Runs `task` on the main executor unless the plugin is gone by then.
  void onMain(std::function<void()> task) const;

private:
  void send(const HttpRequest& request, std::function<void(Outcome<HttpResponse>)> done);
  void connectFailed(std::exception_ptr error, const Completion& done);

  IntegrationEnvironment env_;
  OAuthFlowHandler::OAuthConfig oauthConfig_;
  std::unique_ptr<OAuthFlowHandler> oauthHandler_;
  std::string accessTokenKey_, refreshTokenKey_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0); // watched by posted completions
};

} // namespace orv
