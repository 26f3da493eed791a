#pragma once

#include "app/account/AuthService.h"
#include "app/backend/AuthResponse.h"
#include "base/Crypto.h"
#include "base/Executor.h"
#include "base/Outcome.h"
#include "platform/websession/WebAuthSession.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

// Signs the user in with a Google account: the OAuth 2.0 authorization-code flow with PKCE
// (RFC 7636, S256) in the browser, then the backend trades the code for an application session
// (`AuthService::loginWithGoogle`). The application never calls Google's token endpoint.
//
// One instance serves one attempt; callers make a new one for every attempt and store the
// returned session token themselves. Runs on the main executor and completes there.
// Destroying the service (or cancel()) ends a browser sign-in in progress; after destruction
// the completion is not called.
class SocialAuthService {
public:
  using Completion = std::function<void(Outcome<AuthResponse>)>;

  struct Environment {
    std::optional<std::string> googleClientId; // nothing: the build's
    std::string authorizationURL;     // empty: Google's authorization endpoint (a build setting)
    Executor* main = nullptr;         // nullptr: the main executor
    WebAuthSession::Factory sessions; // empty: loopback sessions in the default browser
    std::function<ByteVector(size_t)> randomBytes; // empty: the system's secure generator
  };

  explicit SocialAuthService(AuthService& authService);
  SocialAuthService(AuthService& authService, Environment environment);
  ~SocialAuthService();
  SocialAuthService(const SocialAuthService&) = delete;
  SocialAuthService& operator=(const SocialAuthService&) = delete;

  // The backend's AuthResponse. Fails with SocialAuthError, with a WebAuthSessionError other
  // than a cancellation, or with any error of the code exchange.
  void signInWithGoogle(Completion done);
  // One attempt with a service of its own, kept until its answer has been handed on.
  static void signInOnce(AuthService& authService, Executor& main, Completion done);
  // Ends the browser sign-in in progress as `cancelled`.
  void cancel();

  // Steps of the flow.
  // 43 base64url characters from 32 secure random bytes; throws when the generator fails.
  std::string randomURLSafeString() const;
  static std::string codeChallenge(const std::string& verifier);
  // The authorization URL with its eight query items; nothing when it cannot be formed.
  std::optional<std::string> authorizationURL(const std::string& redirectURI,
                                              const std::string& challenge,
                                              const std::string& state) const;
  // The code a redirect carries (possibly empty), or the error that ends the sign-in.
  static Outcome<std::string> handleCallback(const std::optional<std::string>& callbackURL,
                                             const std::optional<WebAuthSessionError>& error,
                                             const std::string& expectedState);
  // A client identifier reversed into a URL scheme ("com.googleusercontent.apps.123-abc").
  static std::string reversedClientId(const std::string& clientId);

  AuthService& authService;
  std::unique_ptr<WebAuthSession> webAuthSession; // the browser sign-in in progress
  const std::string googleClientId;
  // The loopback redirect; the provider is given it with the listener's port.
  const std::string googleRedirectURI;
  // The URL scheme a custom-scheme redirect of this client would arrive on.
  const std::string googleCallbackScheme;

private:
  void fail(std::exception_ptr error, Completion done);
  void sessionEnded(const std::optional<std::string>& callbackURL,
                    const std::optional<WebAuthSessionError>& error, const std::string& verifier,
                    const std::string& state, const std::string& redirectURI, Completion done);

  std::string authorizationEndpoint_;
  Executor& main_;
  WebAuthSession::Factory sessions_;
  std::function<ByteVector(size_t)> randomBytes_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0); // watched by posted completions
};

} // namespace orv
