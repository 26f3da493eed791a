/*
 * Talks to one OAuth provider over HTTP: trades codes and refresh tokens for tokens, and reads the
 * account behind an access token. Both token calls build a form and share one function that adds
 * the client's credentials, sends it and turns the outcome into tokens or a ready error reply. The
 * HTTP session works with callbacks, but send waits for the result, so each public call blocks its
 * thread until the provider answers or the transport fails. Configuration problems throw from the
 * constructor, while failures at run time come back as values.
 */
#include "server/OAuthProviderClient.h"

#include "base/LocalFile.h"
#include "base/Log.h"
#include "base/StrictJson.h"
#include "base/TextTrimming.h"
#include "base/URLComponents.h"

#include <algorithm>
#include <fstream>
#include <future>
#include <sstream>
#include <stdexcept>

namespace orv {
namespace {

constexpr double providerTimeout = 30;

std::string readSecret(const std::filesystem::path& file) {
  // No file means a client without a secret; tokenCall then leaves client_secret out of the form.
  if (file.empty())
    return {};
  // The operator's file, which may be a link anywhere (a mounted secret); never a FIFO.
  LocalFile::Limits limits;
  // 64 shifted left by 10 is 65536 bytes.
  limits.maxBytes = 64u << 10;
  limits.linksMayLeaveFolder = true;
  auto text = LocalFile::read(file, limits).bytes;
  if (!text)
    throw std::runtime_error("cannot read the client secret file " + file.string());
  // Text files often end with a line break, which would otherwise be sent as part of the secret.
  std::string secret = TextTrimming::trimmed(*text);
  if (secret.empty())
    throw std::runtime_error("the client secret file " + file.string() + " is empty");
  return secret;
}

// The provider's own account of a refusal ("error_description", else "error"), if it gave one.
std::optional<std::string> providerReason(const std::string& body) {
  auto json = parseJson(body);
  if (!json || !json->is_object())
    return std::nullopt;
  for (const char* key : {"error_description", "error"}) {
    auto it = json->find(key);
    // A member that is empty or not a string is passed over: {"error_description": "", "error":
    // "invalid_grant"} gives "invalid_grant".
    if (it != json->end() && it->is_string() && !it->get<std::string>().empty())
      return it->get<std::string>();
  }
  return std::nullopt;
}

} // namespace

// readSecret uses config_, so config_ must be declared before clientSecret_: members are
// initialised in order of declaration, whatever the order written here. A secret file that cannot
// be read therefore throws before the client id is checked.
OAuthProviderClient::OAuthProviderClient(OAuthProviderConfig config)
    : config_(std::move(config)), clientSecret_(readSecret(config_.clientSecretFile)) {
  if (!config_.configured())
    throw std::runtime_error(config_.name + " has no client id");
}

bool OAuthProviderClient::acceptsClient(const std::string& clientId) const {
  return std::find(config_.clientIds.begin(), config_.clientIds.end(), clientId) !=
         config_.clientIds.end();
}

OAuthProviderClient::Reply OAuthProviderClient::send(HttpRequest request) {
  // The callback holds its own share of the promise, which stays alive until set_value has
  // finished even if this function has returned by then.
  auto promise = std::make_shared<std::promise<HttpSession::Outcome>>();
  auto future = promise->get_future();
  session_.send(std::move(request), Cancellable(), [promise](HttpSession::Outcome outcome) {
    promise->set_value(std::move(outcome));
  });
  auto outcome = future.get();
  if (auto* error = std::get_if<TransportError>(&outcome)) {
    Log::line("OAuth", config_.name + " unreachable: " + error->description());
    // A Reply without a response tells the callers that the transport failed; the details are only
    // in the log.
    return {};
  }
  return {std::get<HttpResponse>(outcome)};
}

std::variant<TokenResponse, ApiReply>
OAuthProviderClient::tokenCall(const std::string& what,
                               std::vector<std::pair<std::string, std::string>> form,
                               const std::string& clientId) {
  std::vector<URLComponents::QueryItem> items;
  for (auto& [name, value] : form)
    items.push_back({name, value});
  items.push_back({"client_id", clientId});
  // An empty secret is left out altogether, not sent as an empty field.
  if (!clientSecret_.empty())
    items.push_back({"client_secret", clientSecret_});
  HttpRequest request;
  request.method = "POST";
  request.url = config_.tokenURL;
  request.timeout = providerTimeout;
  request.setHeader("Accept", "application/json");
  request.setHeader("Content-Type", "application/x-www-form-urlencoded");
  request.body = URLComponents::encodeQuery(items);

  auto reply = send(std::move(request));
  if (!reply.response || !reply.response->isHTTP)
    return ApiReply::error(502, "Could not reach " + config_.name + ". Please try again.");
  const HttpResponse& r = *reply.response;
  // Logs the status but not the body, which holds the tokens when the call succeeds.
  Log::line("OAuth", config_.name + " " + what + ": status " + std::to_string(r.status));
  if (r.status >= 200 && r.status <= 299) {
    auto tokens = decodeJson<TokenResponse>(r.body);
    if (tokens)
      return std::move(*tokens);
    Log::line("OAuth",
              config_.name + " " + what + " reply unreadable: " + tokens.error->description());
    return ApiReply::error(502, config_.name + " sent a token reply that could not be read");
  }
  // Every 4xx becomes a 400, so a provider's 401 cannot be mistaken for a refusal of the caller's
  // own session. Without a readable reason the text falls back to the number, as in "status 429".
  if (r.status >= 400 && r.status <= 499) {
    auto reason = providerReason(r.body);
    return ApiReply::error(400, config_.name + " refused the request: " +
                                    reason.value_or("status " + std::to_string(r.status)));
  }
  // Whatever is neither 2xx nor 4xx ends here, such as a 302 or a 503.
  return ApiReply::error(502, config_.name + " is not answering properly (status " +
                                  std::to_string(r.status) + ")");
}

std::variant<TokenResponse, ApiReply>
OAuthProviderClient::exchangeCode(const std::string& code, const std::string& codeVerifier,
                                  const std::string& redirectURI, const std::string& clientId,
                                  const std::optional<std::string>& scope) {
  // The provider compares redirect_uri with the one the code was issued for, and code_verifier
  // with the challenge sent when sign-in began, so both must be the values the client used then.
  std::vector<std::pair<std::string, std::string>> form{{"grant_type", "authorization_code"},
                                                        {"code", code},
                                                        {"redirect_uri", redirectURI},
                                                        {"code_verifier", codeVerifier}};
  if (scope)
    form.emplace_back("scope", *scope);
  return tokenCall("code exchange", std::move(form), clientId);
}

std::variant<TokenResponse, ApiReply>
OAuthProviderClient::refresh(const std::string& refreshToken, const std::string& clientId,
                             const std::optional<std::string>& scope) {
  std::vector<std::pair<std::string, std::string>> form{{"grant_type", "refresh_token"},
                                                        {"refresh_token", refreshToken}};
  // Without a scope the provider keeps the one granted before, so an absent scope is left out and
  // not sent empty.
  if (scope)
    form.emplace_back("scope", *scope);
  return tokenCall("token refresh", std::move(form), clientId);
}

std::variant<OAuthProviderClient::Account, ApiReply>
OAuthProviderClient::account(const std::string& accessToken) {
  HttpRequest request;
  request.url = config_.userInfoURL;
  request.timeout = providerTimeout;
  request.setHeader("Accept", "application/json");
  request.setHeader("Authorization", "Bearer " + accessToken);
  auto reply = send(std::move(request));
  if (!reply.response || !reply.response->isHTTP)
    return ApiReply::error(502, "Could not reach " + config_.name + ". Please try again.");
  const HttpResponse& r = *reply.response;
  Log::line("OAuth", config_.name + " account: status " + std::to_string(r.status));
  // A 4xx is a 502 here, unlike in tokenCall: during sign-in the token has just come from the
  // provider, so the caller has nothing to correct.
  if (r.status < 200 || r.status > 299)
    return ApiReply::error(502, config_.name + " did not tell which account signed in (status " +
                                    std::to_string(r.status) + ")");
  auto json = parseJson(r.body);
  // The email is the one member that must be present. contains comes before at, which throws for a
  // missing key.
  if (!json || !json->is_object() || !json->contains("email") || !json->at("email").is_string())
    return ApiReply::error(502, config_.name + " did not tell which account signed in");
  Account account;
  account.email = json->at("email").get<std::string>();
  // Some endpoints give the flag as the text "true".
  auto verified = json->find("email_verified");
  // A missing flag, or text other than exactly "true", counts as not verified. The type is tested
  // before get, which throws on a mismatch.
  account.emailVerified = verified != json->end() &&
                          ((verified->is_boolean() && verified->get<bool>()) ||
                           (verified->is_string() && verified->get<std::string>() == "true"));
  auto name = json->find("name");
  // The name is optional: without one, account.name keeps its default and the call still succeeds.
  if (name != json->end() && name->is_string())
    account.name = name->get<std::string>();
  return account;
}

} // namespace orv
