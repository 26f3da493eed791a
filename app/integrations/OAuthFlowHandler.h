#pragma once

#include "app/backend/APIClient.h"
#include "app/backend/TokenResponse.h"
#include "base/Crypto.h"
#include "base/Executor.h"
#include "base/Outcome.h"
#include "platform/websession/WebAuthSession.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class KeychainManager;

// Signs the user in to an outside provider for an integration: the OAuth 2.0 authorization-code
// flow with PKCE (S256) and a random state in the browser, then the backend trades the code for
// tokens (the application never calls a provider's token endpoint) and refreshes them.
//
// One handler runs one flow at a time: starting a new flow cancels the running one. The
// verifier stays from a successful flow until the exchange, which clears it either way.
// Every entry point runs on the main executor and completes there. Destroying the handler ends
// a running flow or call without calling its completion.
class OAuthFlowHandler {
public:
  struct OAuthConfig {
    std::string authorizationURL;      // the provider's authorization endpoint
    std::string tokenExchangeEndpoint; // backend path of the code exchange
    std::string clientId;
    std::string redirectURI; // a loopback URI: the flow adds the listener's port
    std::vector<std::string> scopes;
    std::map<std::string, std::string> additionalParams; // extra authorization query items
  };
  using TokenResponse = orv::TokenResponse;
  template <class T> using Completion = std::function<void(Outcome<T>)>;

  // What a handler works with; tests put in their own.
  struct Environment {
    APIClient::Configuration client;     // of its own backend client
    KeychainManager* keychain = nullptr; // the session token's store; nullptr: the shared one
    Executor* background = nullptr;      // nullptr: the shared worker pool
    Executor* main = nullptr;            // nullptr: the main executor
    WebAuthSession::Factory sessions;    // empty: loopback sessions in the default browser
    std::function<ByteVector(size_t)> randomBytes; // empty: the system's secure generator
  };

  OAuthFlowHandler();
  explicit OAuthFlowHandler(Environment environment);
  ~OAuthFlowHandler();
  OAuthFlowHandler(const OAuthFlowHandler&) = delete;
  OAuthFlowHandler& operator=(const OAuthFlowHandler&) = delete;

  // The authorization code. Fails with IntegrationError: `cancelled`, `networkError` (another
  // session error) or `apiError` ("Invalid authorization URL", "Failed to start authentication
  // session", "No authorization code in callback", the provider's error, "OAuth state
  // mismatch, possible CSRF attack").
  void startAuthorizationFlow(const OAuthConfig& config, Completion<std::string> done);
  // POST to the config's exchange endpoint with the code, the verifier and the redirect URI
  // the flow used. Fails as the backend client does.
  void exchangeCodeForTokens(const OAuthConfig& config, const std::string& code,
                             Completion<TokenResponse> done);
  void refreshAccessToken(const std::string& endpoint, const std::string& refreshToken,
                          std::optional<std::string> clientId, std::optional<std::string> scope,
                          Completion<TokenResponse> done);

  // Steps of the flow.
  // 43 base64url characters from 32 secure random bytes; throws when the generator fails.
  std::string generateCodeVerifier() const;
  static std::string generateCodeChallenge(const std::string& verifier);
  std::string callbackScheme(const std::string& redirectURI) const;
  // The authorization URL for a flow; nothing when `authorizationURL` does not parse.
  static std::optional<std::string> authorizationURL(const OAuthConfig& config,
                                                     const std::string& redirectURI,
                                                     const std::string& challenge,
                                                     const std::string& state);
  // What the session's end means: the code, or the IntegrationError.
  static Outcome<std::string> handleCallback(const std::optional<std::string>& callbackURL,
                                             const std::optional<WebAuthSessionError>& error,
                                             const std::optional<std::string>& expectedState);

  const std::optional<std::string>& codeVerifier() const { return codeVerifier_; }
  const std::optional<std::string>& expectedState() const { return expectedState_; }
  APIClient& apiClient() { return *apiClient_; }

  const std::string defaultCallbackScheme = "orvindle";

private:
  void failFlow(std::exception_ptr error, Completion<std::string> done);
  void sessionEnded(uint64_t flow, const std::string& state,
                    const std::optional<std::string>& callbackURL,
                    const std::optional<WebAuthSessionError>& error, Completion<std::string> done);
  template <class Body>
  void sendTokenRequest(const std::string& endpoint, Body body, Completion<TokenResponse> done);
  void clearFlow();

  std::unique_ptr<APIClient> apiClient_;
  Executor& main_;
  WebAuthSession::Factory sessions_;
  std::function<ByteVector(size_t)> randomBytes_;
  std::optional<std::string> codeVerifier_;
  std::optional<std::string> expectedState_;
  std::optional<std::string> redirectInUse_; // the redirect URI with the listener's port
  std::unique_ptr<WebAuthSession> session_;
  uint64_t flow_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0); // watched by posted completions
};

} // namespace orv
