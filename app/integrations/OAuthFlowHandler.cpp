/*
 * Runs a browser sign-in with PKCE and turns its end into an authorization code, then has the
 * backend trade that code, or a refresh token, for tokens. Verifier, expected state and redirect
 * URI are shared between the steps: starting a flow fills them, a successful callback spends the
 * state, and the exchange or a failure clears the rest. A flow counter tells the current session's
 * end from that of a replaced one. Completions posted to the main executor check `alive_` first,
 * so they do nothing once the handler is gone.
 */
#include "app/integrations/OAuthFlowHandler.h"

#include "app/backend/ExchangeRequest.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/RefreshRequest.h"
#include "app/integrations/IntegrationError.h"
#include "base/MainExecutor.h"
#include "base/URLComponents.h"
#include "base/WorkerPool.h"
#include "platform/websession/LoopbackWebAuthSession.h"

#include <algorithm>
#include <cctype>

namespace orv {
namespace {

const char* const startFailure = "Failed to start authentication session";
const char* const noCode = "No authorization code in callback";
const char* const stateMismatch = "OAuth state mismatch, possible CSRF attack";

// Compares without case, so "HTTPS" counts too. The cast to `unsigned char` matters because
// `tolower` is undefined for negative `char` values.
bool isWebScheme(const std::string& scheme) {
  std::string lower;
  for (char c : scheme)
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "http" || lower == "https";
}

// OAuth wants scopes as one space-separated text: {"a", "b"} gives "a b", and an empty list gives
// empty text.
std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words)
    out += (out.empty() ? "" : " ") + w;
  return out;
}

} // namespace

OAuthFlowHandler::OAuthFlowHandler() : OAuthFlowHandler(Environment{}) {}

// Each empty entry falls back to the shared or standard one. The backend client and `main_` must
// resolve to the same main executor, hence the same fallback in both places.
OAuthFlowHandler::OAuthFlowHandler(Environment e)
    : apiClient_(std::make_unique<APIClient>(e.client,
                                             e.keychain ? *e.keychain : KeychainManager::shared(),
                                             e.background ? *e.background : WorkerPool::shared(),
                                             e.main ? *e.main : MainExecutor::shared())),
      main_(e.main ? *e.main : MainExecutor::shared()),
      sessions_(e.sessions ? std::move(e.sessions) : LoopbackWebAuthSession::standardFactory()),
      randomBytes_(e.randomBytes ? std::move(e.randomBytes) : Crypto::randomBytes) {}

OAuthFlowHandler::~OAuthFlowHandler() {
  alive_.reset(); // completions posted from now on find the handler gone
  session_.reset();
  apiClient_.reset(); // cancels and waits for calls in flight
}

// 32 bytes are 256 bits; at 6 bits a character that makes 43 characters without padding, the
// shortest verifier PKCE allows.
std::string OAuthFlowHandler::generateCodeVerifier() const {
  return Crypto::randomBase64URL(32, randomBytes_);
}

// The hash is taken over the verifier's text, not over the bytes it encodes, as S256 demands;
// otherwise the exchange would be refused.
std::string OAuthFlowHandler::generateCodeChallenge(const std::string& verifier) {
  return Crypto::base64URL(Crypto::sha256(verifier));
}

// A custom scheme is used as it stands: "myapp:/done" gives "myapp". A web scheme, or a URI
// without a colon, gives the default, so a loopback redirect ends up with `defaultCallbackScheme`.
std::string OAuthFlowHandler::callbackScheme(const std::string& redirectURI) const {
  auto colon = redirectURI.find(':');
  if (colon != std::string::npos && !isWebScheme(redirectURI.substr(0, colon)))
    return redirectURI.substr(0, colon);
  return defaultCallbackScheme;
}

std::optional<std::string> OAuthFlowHandler::authorizationURL(const OAuthConfig& config,
                                                              const std::string& redirectURI,
                                                              const std::string& challenge,
                                                              const std::string& state) {
  auto url = URLComponents::parse(config.authorizationURL);
  if (!url)
    return std::nullopt;
  std::vector<URLComponents::QueryItem> items{
      {"client_id", config.clientId},
      {"redirect_uri", redirectURI},
      {"response_type", "code"},
      {"scope", joined(config.scopes)},
      {"code_challenge", challenge},
      {"code_challenge_method", "S256"},
      {"state", state},
  };
  // An extra parameter with the name of a standard one replaces its value in place, so no name is
  // added twice; others, such as "prompt", go to the end in the map's name order.
  for (const auto& [name, value] : config.additionalParams) {
    auto same = std::find_if(items.begin(), items.end(),
                             [&name = name](const URLComponents::QueryItem& i) { return i.name == name; });
    if (same != items.end())
      same->value = value;
    else
      items.push_back({name, value});
  }
  url->queryItems = std::move(items); // replaces any query of the configured address
  return url->string();
}

Outcome<std::string>
OAuthFlowHandler::handleCallback(const std::optional<std::string>& callbackURL,
                                 const std::optional<WebAuthSessionError>& error,
                                 const std::optional<std::string>& expectedState) {
  using Result = Outcome<std::string>;
  // The order of the checks decides which failure is reported. A session error comes first, since
  // there may be no callback URL to read, and only a cancelled login becomes `cancelled`.
  if (error) {
    if (error->code == WebAuthSessionError::Code::canceledLogin)
      return Result::failure(IntegrationError::cancelled());
    return Result::failure(IntegrationError::networkError(std::make_exception_ptr(*error)));
  }
  auto url = callbackURL ? URLComponents::parse(*callbackURL) : std::nullopt;
  if (!url || !url->queryItems || url->queryItems->empty())
    return Result::failure(IntegrationError::apiError(noCode));
  // Looked at before the code, because a refusal carries no code and would otherwise be reported
  // as `noCode`. The description is preferred to the bare error: "access_denied" is shown only
  // when no description has a value.
  auto* providerError = url->firstItem("error");
  if (providerError && providerError->value) {
    auto* description = url->firstItem("error_description");
    return Result::failure(IntegrationError::apiError(
        description && description->value ? *description->value : *providerError->value));
  }
  auto* code = url->firstItem("code");
  if (!code || !code->value)
    return Result::failure(IntegrationError::apiError(noCode));
  // The code is handed out only if the state matches exactly. With "s1" expected,
  // "code=abc&state=s1" yields "abc", while "state=s2", a missing state or no expected state at
  // all is a mismatch.
  auto* state = url->firstItem("state");
  if (!state || !state->value || !expectedState || *state->value != *expectedState)
    return Result::failure(IntegrationError::apiError(stateMismatch));
  return Result::success(*code->value);
}

// Leaves `session_` and `flow_` alone: the exchange calls this as well, when the session has
// already ended.
void OAuthFlowHandler::clearFlow() {
  codeVerifier_.reset();
  expectedState_.reset();
  redirectInUse_.reset();
}

// The completion is posted, so a flow that can't start doesn't call back from inside
// `startAuthorizationFlow`.
void OAuthFlowHandler::failFlow(std::exception_ptr error, Completion<std::string> done) {
  clearFlow();
  session_.reset();
  std::weak_ptr<int> alive = alive_;
  main_.post([alive, error, done = std::move(done)] {
    if (!alive.expired())
      done(Outcome<std::string>::failure(error));
  });
}

void OAuthFlowHandler::startAuthorizationFlow(const OAuthConfig& config,
                                              Completion<std::string> done) {
  // A new attempt ends the one before it; that one completes as cancelled.
  if (session_)
    session_->cancel();
  // From here on an end reported by an earlier session carries a smaller number, and
  // `sessionEnded` keeps it away from the new flow's fields.
  uint64_t flow = ++flow_;
  std::string challenge, state;
  // The random generator may throw; the caller then gets a failed completion like for other start
  // failures, not an exception.
  try {
    codeVerifier_ = generateCodeVerifier();
    challenge = generateCodeChallenge(*codeVerifier_);
    state = Crypto::randomUUID();
  } catch (...) {
    return failFlow(std::make_exception_ptr(IntegrationError::apiError(startFailure)),
                    std::move(done));
  }
  expectedState_ = state;
  session_ = sessions_();
  // This must precede building the URL: the listener's port is known only now, and the provider
  // has to be given the very address the session listens on.
  redirectInUse_ = session_->prepareRedirect(config.redirectURI);
  if (!redirectInUse_)
    return failFlow(std::make_exception_ptr(IntegrationError::apiError(startFailure)),
                    std::move(done));
  auto url = authorizationURL(config, *redirectInUse_, challenge, state);
  if (!url)
    return failFlow(
        std::make_exception_ptr(IntegrationError::apiError("Invalid authorization URL")),
        std::move(done));
  std::weak_ptr<int> alive = alive_;
  // `done` is copied here, not moved, because `failFlow` below still needs it when the session
  // doesn't start. The flow's own state is captured too, for the case that a newer flow has
  // overwritten `expectedState_`.
  auto ended = [this, alive, flow, state, done](std::optional<std::string> callbackURL,
                                                std::optional<WebAuthSessionError> error) {
    if (!alive.expired())
      sessionEnded(flow, state, callbackURL, error, done);
  };
  if (!session_->start(*url, callbackScheme(config.redirectURI), std::move(ended)))
    failFlow(std::make_exception_ptr(IntegrationError::apiError(startFailure)), std::move(done));
}

void OAuthFlowHandler::sessionEnded(uint64_t flow, const std::string& state,
                                    const std::optional<std::string>& callbackURL,
                                    const std::optional<WebAuthSessionError>& error,
                                    Completion<std::string> done) {
  if (flow != flow_) // a flow that a newer one replaced: its state is not ours to touch
    return done(handleCallback(callbackURL, error, state));
  // Cleared before `done` runs, so that a completion which starts another flow finds no finished
  // session to cancel. `state` may live in the session's callback and isn't read after this.
  session_.reset();
  auto result = handleCallback(callbackURL, error, expectedState_);
  if (result.ok())
    expectedState_.reset(); // the verifier and the redirect stay for the exchange
  else
    clearFlow();
  done(std::move(result));
}

// Shared by the exchange and the refresh, which differ only in body type. The client's callback
// captures the executor rather than `this`; whether the handler still exists is asked on the main
// executor, where it is also destroyed.
template <class Body>
void OAuthFlowHandler::sendTokenRequest(const std::string& endpoint, Body body,
                                        Completion<TokenResponse> done) {
  std::weak_ptr<int> alive = alive_;
  Executor& main = main_;
  apiClient_->post<TokenResponse>(
      endpoint, std::move(body),
      [alive, &main, done = std::move(done)](Outcome<TokenResponse> r) {
        main.post([alive, done, r = std::move(r)] {
          if (!alive.expired())
            done(r);
        });
      },
      true);
}

void OAuthFlowHandler::exchangeCodeForTokens(const OAuthConfig& config, const std::string& code,
                                             Completion<TokenResponse> done) {
  // The body is filled completely before `clearFlow`, which wipes the verifier and redirect it
  // takes. OAuth requires the redirect URI to equal the one sent for authorization, so the one
  // with the port goes before the configured one.
  ExchangeRequest body;
  body.code = code;
  body.redirectUri = redirectInUse_.value_or(config.redirectURI);
  body.clientId = config.clientId;
  body.codeVerifier = codeVerifier_.value_or("");
  if (auto scope = joined(config.scopes); !scope.empty())
    body.scope = scope;
  // The flow's secrets are spent whatever the backend answers.
  clearFlow();
  sendTokenRequest(config.tokenExchangeEndpoint, std::move(body), std::move(done));
}

// Uses none of the flow's fields, so a refresh leaves a sign-in that is under way undisturbed.
void OAuthFlowHandler::refreshAccessToken(const std::string& endpoint,
                                          const std::string& refreshToken,
                                          std::optional<std::string> clientId,
                                          std::optional<std::string> scope,
                                          Completion<TokenResponse> done) {
  RefreshRequest body;
  body.refreshToken = refreshToken;
  body.clientId = std::move(clientId);
  body.scope = std::move(scope);
  sendTokenRequest(endpoint, std::move(body), std::move(done));
}

} // namespace orv
