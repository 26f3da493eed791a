/*
 * Connects the OAuth routes to the provider clients and the account service. Google sign-in trades
 * a code for tokens, asks Google whose they are and opens a session of this server for that email
 * address. The integration routes instead hand the provider's tokens to a signed-in caller. In
 * both, a refusal from a provider client is already a finished reply and is returned unchanged.
 */
#include "server/OAuthEndpoints.h"

#include "app/backend/AuthResponse.h"
#include "app/backend/ExchangeRequest.h"
#include "app/backend/GoogleRequest.h"
#include "app/backend/RefreshRequest.h"
#include "server/RecordBodies.h"
#include "server/WireMapping.h"

namespace orv {
namespace {

ApiReply tokenReply(std::variant<TokenResponse, ApiReply> outcome) {
  if (auto* refusal = std::get_if<ApiReply>(&outcome))
    return *refusal;
  return replyWith(200, std::get<TokenResponse>(outcome));
}

ApiReply googleSignIn(const RouteCall& call, AccountService& accounts,
                      OAuthProviderClient* google) {
  auto body = decodeBody<GoogleRequest>(call.request);
  if (auto* error = std::get_if<ApiReply>(&body))
    return *error;
  // Comes after decoding, so a malformed body gets its own error even where Google is not
  // configured.
  if (!google)
    return ApiReply::error(400, "Google sign-in is not configured on this server. Please sign "
                                "in with your email and password.");
  auto& req = std::get<GoogleRequest>(body);
  // The default client id is used because sign-in takes none from the request; nullopt leaves the
  // scope out of the form.
  auto tokens = google->exchangeCode(req.code, req.codeVerifier, req.redirectUri,
                                     google->defaultClientId(), std::nullopt);
  if (auto* refusal = std::get_if<ApiReply>(&tokens))
    return *refusal;
  // The access token serves only to ask who signed in. The caller gets this server's session
  // token, not Google's.
  auto account = google->account(std::get<TokenResponse>(tokens).accessToken);
  if (auto* refusal = std::get_if<ApiReply>(&account))
    return *refusal;
  auto& who = std::get<OAuthProviderClient::Account>(account);
  // The sign-in below goes by email address, so an address Google has not confirmed must not get
  // that far.
  if (!who.emailVerified)
    return ApiReply::error(403, "Your Google account's email address is not verified. Please "
                                "verify it with Google or sign up with your email.");
  auto signedIn = accounts.signInWithVerifiedEmail(who.email, who.name);
  if (auto* error = std::get_if<AccountError>(&signedIn))
    return ApiReply::error(accountErrorStatus(*error), accountErrorText(*error));
  auto& done = std::get<AccountService::ProviderSession>(signedIn);
  // A first sign-in that creates the account answers 201, a later one 200.
  return replyWith(done.created ? 201 : 200,
                   AuthResponse{done.created ? "Account created" : "Logged in",
                                WireMapping::user(done.session.user), done.session.token});
}

void installProvider(ApiRouter& r, const std::string& path, const std::string& name,
                     OAuthProviderClient* provider) {
  // Copies the name because the handlers run long after this function has returned, when a
  // reference to it would dangle.
  auto notConfigured = [name] {
    return ApiReply::error(400, "The " + name + " integration is not configured on this server");
  };
  r.add("POST", "/api/integrations/" + path + "/token", RouteAccess::signedIn,
        [notConfigured, provider](const RouteCall& call) {
          auto body = decodeBody<ExchangeRequest>(call.request);
          if (auto* error = std::get_if<ApiReply>(&body))
            return *error;
          auto& req = std::get<ExchangeRequest>(body);
          // A client id the provider does not accept gets the same answer as a missing provider.
          // The null test has to come first.
          if (!provider || !provider->acceptsClient(req.clientId))
            return notConfigured();
          return tokenReply(provider->exchangeCode(req.code, req.codeVerifier, req.redirectUri,
                                                   req.clientId, req.scope));
        });
  r.add("POST", "/api/integrations/" + path + "/refresh", RouteAccess::signedIn,
        [notConfigured, provider](const RouteCall& call) {
          auto body = decodeBody<RefreshRequest>(call.request);
          if (auto* error = std::get_if<ApiReply>(&body))
            return *error;
          auto& req = std::get<RefreshRequest>(body);
          if (!provider)
            return notConfigured();
          // value_or evaluates its argument even when the request names a client, so provider must
          // be known non-null by now.
          std::string clientId = req.clientId.value_or(provider->defaultClientId());
          if (!provider->acceptsClient(clientId))
            return notConfigured();
          return tokenReply(provider->refresh(req.refreshToken, clientId, req.scope));
        });
}

} // namespace

void OAuthEndpoints::install(BackendApi& api, AccountService& accounts, OAuthProviderClient* google,
                             OAuthProviderClient* microsoft) {
  auto& r = api.router();
  // Open to callers without a session, since this call is how they get one.
  r.add("POST", "/api/auth/google", RouteAccess::open, [&accounts, google](const RouteCall& call) {
    return googleSignIn(call, accounts, google);
  });
  // Gives "/api/integrations/google/token" and ".../refresh". The routes exist for a null provider
  // too and then answer 400.
  installProvider(r, "google", "Google", google);
  installProvider(r, "microsoft", "Microsoft", microsoft);
}

} // namespace orv
