/*
 * Carries an integration's sign-in from the browser flow to stored tokens, and sends API requests
 * with them. The keychain is the shared ground: connecting and refreshing write the tokens there,
 * and each authorized request reads the access token afresh. A request answered with 401 triggers
 * one refresh and one repeat. The connection state follows these steps and gates requests, which
 * are refused unless it is `connected`. Draft creation builds on that path and translates the
 * reply into a result or an `IntegrationError`.
 */
#include "app/integrations/OAuthIntegrationPlugin.h"

#include "app/backend/KeychainManager.h"
#include "app/integrations/IntegrationCredentials.h"
#include "app/integrations/IntegrationError.h"
#include "app/integrations/OAuthProviders.h"
#include "base/StrictJson.h"
#include "base/Utf8.h"
#include "platform/http/HttpSession.h"

namespace orv {
namespace {

// The "id" text member of a JSON object body; none otherwise.
std::optional<std::string> draftIdOf(const std::string& body) {
  auto json = parseJson(body);
  if (!json || !json->is_object())
    return std::nullopt;
  // A body of {"id": "d1"} gives "d1"; a numeric id such as {"id": 7} gives none, as does a
  // missing one.
  auto id = json->find("id");
  if (id == json->end() || !id->is_string())
    return std::nullopt;
  return id->get<std::string>();
}

} // namespace

OAuthIntegrationPlugin::OAuthIntegrationPlugin(IntegrationEnvironment environment,
                                               OAuthFlowHandler::OAuthConfig config,
                                               std::string accessTokenKey,
                                               std::string refreshTokenKey)
    : env_(std::move(environment)), oauthConfig_(std::move(config)),
      accessTokenKey_(std::move(accessTokenKey)), refreshTokenKey_(std::move(refreshTokenKey)) {
  // The flow handler's own executor and keychain win, then the plugin's; if both are null the
  // handler takes the shared ones. Without this a keychain set only for the plugin would not reach
  // the handler's backend client.
  auto flow = env_.oauth;
  if (!flow.main)
    flow.main = env_.main;
  if (!flow.keychain)
    flow.keychain = env_.keychain;
  oauthHandler_ = std::make_unique<OAuthFlowHandler>(std::move(flow));
  // A stored token is trusted until the provider turns it down.
  if (keychain().read(account(accessTokenKey_)))
    setConnectionState(IntegrationConnectionState::connected);
}

OAuthIntegrationPlugin::~OAuthIntegrationPlugin() = default;

// Reads, saves and removals in this class go through this one mapping; if it changes, tokens
// already stored under the old accounts are no longer found.
std::string OAuthIntegrationPlugin::account(const std::string& key) const {
  return IntegrationCredentials::account(key);
}

// Defers the task, so a caller's completion doesn't run before the call that took it has returned.
// The task is dropped if `alive_` has gone by then.
void OAuthIntegrationPlugin::onMain(std::function<void()> task) const {
  std::weak_ptr<int> alive = alive_;
  env_.mainOrShared().post([alive, task = std::move(task)] {
    if (!alive.expired())
      task();
  });
}

bool OAuthIntegrationPlugin::isSetUp() const {
  return OAuthProviders::isClientId(oauthConfig_.clientId);
}

void OAuthIntegrationPlugin::connect(Completion done) {
  // Without a client (none, or the build's placeholder) the provider refuses the sign-in page;
  // nothing is started.
  if (!isSetUp()) {
    setConnectionState(IntegrationConnectionState::disconnected);
    auto error = std::make_exception_ptr(IntegrationError::notConfigured(displayName()));
    return onMain([done, error] { done(Outcome<std::monostate>::failure(error)); });
  }
  setConnectionState(IntegrationConnectionState::connecting);
  // Capturing `this` bare works because the plugin owns the handler, and a destroyed handler
  // doesn't call its completions.
  oauthHandler_->startAuthorizationFlow(oauthConfig_, [this, done](Outcome<std::string> code) {
    if (!code.ok())
      return connectFailed(code.error(), done);
    oauthHandler_->exchangeCodeForTokens(
        oauthConfig_, code.value(), [this, done](Outcome<TokenResponse> tokens) {
          if (!tokens.ok())
            return connectFailed(tokens.error(), done);
          // The tokens are stored before the state changes, so whoever sees `connected` and sends
          // a request finds the token in place.
          keychain().save(tokens.value().accessToken, account(accessTokenKey_));
          if (tokens.value().refreshToken) // else an earlier refresh token stays
            keychain().save(*tokens.value().refreshToken, account(refreshTokenKey_));
          setConnectionState(IntegrationConnectionState::connected);
          done(Outcome<std::monostate>::success({}));
        });
  });
}

// Rethrowing is the way to learn the type behind an `exception_ptr`. An `IntegrationError`, such
// as a cancelled sign-in or a state mismatch, is passed on unchanged and leaves the plugin
// `disconnected`. Anything else, such as a transport failure during the exchange, sets `error` and
// is wrapped as a network error.
void OAuthIntegrationPlugin::connectFailed(std::exception_ptr error, const Completion& done) {
  try {
    std::rethrow_exception(error);
  } catch (const IntegrationError&) {
    setConnectionState(IntegrationConnectionState::disconnected);
    return done(Outcome<std::monostate>::failure(error));
  } catch (...) {
  }
  setConnectionState(IntegrationConnectionState::error);
  done(Outcome<std::monostate>::failure(IntegrationError::networkError(error)));
}

// Works on the keychain and state only and sends nothing to the provider. It reports success in
// each case, after the state has changed.
void OAuthIntegrationPlugin::disconnect(Completion done) {
  keychain().remove(account(accessTokenKey_));
  keychain().remove(account(refreshTokenKey_));
  setConnectionState(IntegrationConnectionState::disconnected);
  onMain([done] { done(Outcome<std::monostate>::success({})); });
}

// Reports only whether it worked; the new access token is left in the keychain for the caller to
// read. Without a stored refresh token `done(false)` runs at once, inside the call. Whatever the
// failure, the plugin becomes `disconnected`, so later authorized requests are refused until a new
// connect or refresh succeeds.
void OAuthIntegrationPlugin::refreshTokensThrough(const std::string& endpoint,
                                                  std::optional<std::string> clientId,
                                                  std::optional<std::string> scope,
                                                  std::function<void(bool)> done) {
  auto refreshToken = keychain().read(account(refreshTokenKey_));
  if (!refreshToken) {
    setConnectionState(IntegrationConnectionState::disconnected);
    return done(false);
  }
  oauthHandler_->refreshAccessToken(
      endpoint, *refreshToken, std::move(clientId), std::move(scope),
      [this, done](Outcome<TokenResponse> tokens) {
        if (!tokens.ok()) {
          setConnectionState(IntegrationConnectionState::disconnected);
          return done(false);
        }
        keychain().save(tokens.value().accessToken, account(accessTokenKey_));
        if (tokens.value().refreshToken)
          keychain().save(*tokens.value().refreshToken, account(refreshTokenKey_));
        setConnectionState(IntegrationConnectionState::connected);
        done(true);
      });
}

// Success here means that a response came, whatever its status: a 404 is a success, and only a
// `TransportError` is a failure. The HTTP callback holds the executor and the weak pointer instead
// of `this`, as the plugin may be gone when it runs.
void OAuthIntegrationPlugin::send(const HttpRequest& request,
                                  std::function<void(Outcome<HttpResponse>)> done) {
  std::weak_ptr<int> alive = alive_;
  Executor& main = env_.mainOrShared();
  env_.httpOrShared().send(request, {}, [alive, &main, done](HttpSession::Outcome outcome) {
    main.post([alive, done, outcome = std::move(outcome)] {
      if (alive.expired())
        return;
      if (auto* failure = std::get_if<TransportError>(&outcome))
        return done(Outcome<HttpResponse>::failure(*failure));
      done(Outcome<HttpResponse>::success(std::get<HttpResponse>(outcome)));
    });
  });
}

void OAuthIntegrationPlugin::sendAuthorized(HttpRequest request, Refresh refresh,
                                            std::function<void(Outcome<HttpResponse>)> done) {
  using Result = Outcome<HttpResponse>;
  // Both refusals are posted, so callers get them later, just like a real answer. `connected` with
  // no token in the keychain is told apart as invalid credentials.
  if (connectionState() != IntegrationConnectionState::connected)
    return onMain([done] { done(Result::failure(IntegrationError::notConnected())); });
  auto token = keychain().read(account(accessTokenKey_));
  if (!token)
    return onMain([done] { done(Result::failure(IntegrationError::invalidCredentials())); });
  request.setHeader("Authorization", "Bearer " + *token);
  // The request is captured by copy because it may have to be sent again; `mutable` lets the
  // repeat change its header and the first answer be moved out.
  send(request, [this, request, refresh, done](Result first) mutable {
    if (!first.ok() || !first.value().isHTTP || first.value().status != 401)
      return done(std::move(first));
    // For example, 401, then a successful refresh, then 200 gives the caller the 200. If the
    // refresh fails, the caller receives the 401 response as a successful outcome and has to judge
    // the status itself.
    refresh([this, request, first, done](bool refreshed) mutable {
      auto renewed = refreshed ? keychain().read(account(accessTokenKey_)) : std::nullopt;
      if (!renewed)
        return done(std::move(first)); // the 401 is the answer
      request.setHeader("Authorization", "Bearer " + *renewed);
      send(request, done); // a second 401 is not refreshed again
    });
  });
}

void OAuthIntegrationPlugin::postDraft(const std::string& url, std::string json, Refresh refresh,
                                       DraftReplies replies,
                                       std::function<void(Outcome<DraftResult>)> done) {
  HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.timeout = 60;
  request.setHeader("Content-Type", "application/json");
  request.body = std::move(json);
  sendAuthorized(
      std::move(request), std::move(refresh), [replies, done](Outcome<HttpResponse> reply) {
        using Result = Outcome<DraftResult>;
        if (!reply.ok())
          return done(Result::failure(reply.error()));
        const HttpResponse& r = reply.value();
        // Tested before the status range, because a missing permission would otherwise end as a
        // general API error and lose its own text.
        if (r.isHTTP && replies.isScopeFailure(r))
          return done(Result::failure(IntegrationError::insufficientScope(replies.scopeText)));
        // Any 2xx counts as saved, even if no id can be read from the body: a 201 with an empty
        // body gives a result without an id.
        if (r.isHTTP && r.status >= 200 && r.status <= 299)
          return done(Result::success({true, replies.saved, draftIdOf(r.body)}));
        // Other statuses and non-HTTP replies end here. With prefix "Draft: " and body "quota" the
        // text is "Draft: quota"; a body that isn't valid UTF-8 is replaced, since the text may be
        // shown or kept as a string.
        done(Result::failure(IntegrationError::apiError(
            replies.errorPrefix + (Utf8::isValid(r.body) ? r.body : "Unknown error"))));
      });
}

} // namespace orv
