#include "app/account/SocialAuthService.h"

#include "app/account/SocialAuthError.h"
#include "app/integrations/OAuthProviders.h"
#include "base/MainExecutor.h"
#include "base/URLComponents.h"
#include "platform/websession/LoopbackWebAuthSession.h"

#include <vector>

namespace orv {

SocialAuthService::SocialAuthService(AuthService& authService)
    : SocialAuthService(authService, Environment{}) {}

SocialAuthService::SocialAuthService(AuthService& authService, Environment e)
    : authService(authService),
      googleClientId(e.googleClientId.value_or(OAuthProviders::googleClientId())),
      googleRedirectURI(OAuthProviders::googleRedirectURI),
      googleCallbackScheme(reversedClientId(googleClientId)),
      authorizationEndpoint_(e.authorizationURL.empty() ? OAuthProviders::googleAuthorizationURL()
                                                        : e.authorizationURL),
      main_(e.main ? *e.main : MainExecutor::shared()),
      sessions_(e.sessions ? std::move(e.sessions) : LoopbackWebAuthSession::standardFactory()),
      randomBytes_(e.randomBytes ? std::move(e.randomBytes) : Crypto::randomBytes) {}

SocialAuthService::~SocialAuthService() {
  alive_.reset();
  webAuthSession.reset();
}

std::string SocialAuthService::reversedClientId(const std::string& clientId) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t dot; (dot = clientId.find('.', start)) != std::string::npos; start = dot + 1)
    parts.push_back(clientId.substr(start, dot - start));
  parts.push_back(clientId.substr(start));
  std::string out;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it)
    out += (it == parts.rbegin() ? "" : ".") + *it;
  return out;
}

std::string SocialAuthService::randomURLSafeString() const {
  return Crypto::randomBase64URL(32, randomBytes_);
}

std::string SocialAuthService::codeChallenge(const std::string& verifier) {
  return Crypto::base64URL(Crypto::sha256(verifier));
}

std::optional<std::string> SocialAuthService::authorizationURL(const std::string& redirectURI,
                                                               const std::string& challenge,
                                                               const std::string& state) const {
  auto url = URLComponents::parse(authorizationEndpoint_);
  if (!url || url->scheme.empty() || !url->host || googleClientId.empty())
    return std::nullopt; // a build without a Google client cannot sign in with Google
  url->queryItems = std::vector<URLComponents::QueryItem>{
      {"client_id", googleClientId},
      {"response_type", "code"},
      {"scope", "openid email profile"},
      {"redirect_uri", redirectURI},
      {"code_challenge", challenge},
      {"code_challenge_method", "S256"},
      {"state", state},
      {"prompt", "select_account"},
  };
  return url->string();
}

Outcome<std::string>
SocialAuthService::handleCallback(const std::optional<std::string>& callbackURL,
                                  const std::optional<WebAuthSessionError>& error,
                                  const std::string& expectedState) {
  using Result = Outcome<std::string>;
  if (error) {
    if (error->code == WebAuthSessionError::Code::canceledLogin)
      return Result::failure(SocialAuthError(SocialAuthError::Kind::cancelled));
    return Result::failure(*error);
  }
  auto url = callbackURL ? URLComponents::parse(*callbackURL) : std::nullopt;
  if (!url || !url->queryItems)
    return Result::failure(SocialAuthError(SocialAuthError::Kind::noCode));
  auto* state = url->firstItem("state");
  if (!state || !state->value || *state->value != expectedState)
    return Result::failure(SocialAuthError(SocialAuthError::Kind::stateMismatch));
  auto* code = url->firstItem("code");
  if (!code || !code->value)
    return Result::failure(SocialAuthError(SocialAuthError::Kind::noCode));
  return Result::success(*code->value); // an empty code goes to the backend as it came
}

void SocialAuthService::fail(std::exception_ptr error, Completion done) {
  webAuthSession.reset();
  std::weak_ptr<int> alive = alive_;
  main_.post([alive, error, done = std::move(done)] {
    if (!alive.expired())
      done(Outcome<AuthResponse>::failure(error));
  });
}

void SocialAuthService::signInOnce(AuthService& authService, Executor& main, Completion done) {
  auto holder = std::make_shared<std::unique_ptr<SocialAuthService>>(
      std::make_unique<SocialAuthService>(authService));
  (*holder)->signInWithGoogle([holder, &main, done](Outcome<AuthResponse> outcome) {
    done(outcome);
    main.post([holder] { holder->reset(); });
  });
}

void SocialAuthService::signInWithGoogle(Completion done) {
  if (googleClientId.empty()) // the provider would refuse the page: nothing is started
    return fail(std::make_exception_ptr(SocialAuthError(SocialAuthError::Kind::notConfigured)),
                std::move(done));
  std::string verifier, challenge, state;
  try {
    verifier = randomURLSafeString();
    challenge = codeChallenge(verifier);
    state = randomURLSafeString();
  } catch (...) {
    // Without fresh randomness there is no safe authorization request to make.
    return fail(std::make_exception_ptr(SocialAuthError(SocialAuthError::Kind::invalidURL)),
                std::move(done));
  }
  auto session = sessions_();
  auto redirectURI = session->prepareRedirect(googleRedirectURI);
  if (!redirectURI)
    return fail(
        std::make_exception_ptr(WebAuthSessionError(WebAuthSessionError::Code::failedToStart)),
        std::move(done));
  auto url = authorizationURL(*redirectURI, challenge, state);
  if (!url)
    return fail(std::make_exception_ptr(SocialAuthError(SocialAuthError::Kind::invalidURL)),
                std::move(done));
  webAuthSession = std::move(session);
  std::weak_ptr<int> alive = alive_;
  auto ended = [this, alive, verifier, state, redirect = *redirectURI,
                done](std::optional<std::string> callbackURL,
                      std::optional<WebAuthSessionError> error) {
    if (!alive.expired())
      sessionEnded(callbackURL, error, verifier, state, redirect, done);
  };
  if (!webAuthSession->start(*url, googleCallbackScheme, std::move(ended)))
    fail(std::make_exception_ptr(WebAuthSessionError(WebAuthSessionError::Code::failedToStart)),
         std::move(done));
}

void SocialAuthService::sessionEnded(const std::optional<std::string>& callbackURL,
                                     const std::optional<WebAuthSessionError>& error,
                                     const std::string& verifier, const std::string& state,
                                     const std::string& redirectURI, Completion done) {
  webAuthSession.reset();
  auto code = handleCallback(callbackURL, error, state);
  if (!code.ok())
    return done(Outcome<AuthResponse>::failure(code.error()));
  std::weak_ptr<int> alive = alive_;
  Executor& main = main_;
  authService.loginWithGoogle(code.value(), verifier, redirectURI,
                              [alive, &main, done](Outcome<AuthResponse> r) {
                                main.post([alive, done, r = std::move(r)] {
                                  if (!alive.expired())
                                    done(r);
                                });
                              });
}

void SocialAuthService::cancel() {
  if (webAuthSession)
    webAuthSession->cancel();
}

} // namespace orv
