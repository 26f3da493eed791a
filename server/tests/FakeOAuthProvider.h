#pragma once

#include "base/Crypto.h"
#include "base/URLComponents.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orv::test {

// An OAuth provider on 127.0.0.1 for the tests: an authorization page that redirects at once
// with a code, a token endpoint that checks PKCE, the redirect URI and the client, and a
// user-info endpoint. It records every token request's form.
class FakeOAuthProvider {
public:
  // What the authorization page does with the next request.
  std::optional<std::string> forgedState; // redirect with this state instead of the request's
  std::string email = "Ann@Gmail.com";
  bool emailVerified = true;
  std::string name = "Ann Lee";
  // Each confidential client's secret; any other client is public and must send none.
  std::map<std::string, std::string> clientSecrets;

  FakeOAuthProvider() {
    server_.Get("/o/oauth2/v2/auth", [this](const httplib::Request& req, httplib::Response& res) {
      authorize(req, res);
    });
    server_.Post("/token",
                 [this](const httplib::Request& req, httplib::Response& res) { token(req, res); });
    server_.Get("/userinfo", [this](const httplib::Request& req, httplib::Response& res) {
      userInfo(req, res);
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FakeOAuthProvider() {
    server_.stop();
    thread_.join();
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // A refresh token the token endpoint accepts from now on, as if issued by an earlier grant.
  void issueRefreshToken(const std::string& token) {
    std::lock_guard lock(mutex_);
    refreshTokens_[token] = true;
  }
  std::vector<std::map<std::string, std::string>> tokenRequests() const {
    std::lock_guard lock(mutex_);
    return tokenRequests_;
  }

private:
  struct Grant {
    std::string clientId, redirectUri, challenge;
  };

  void authorize(const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    std::string code = "code-" + std::to_string(++issued_);
    grants_[code] = {req.get_param_value("client_id"), req.get_param_value("redirect_uri"),
                     req.get_param_value("code_challenge")};
    std::string state = forgedState.value_or(req.get_param_value("state"));
    res.status = 302;
    res.set_header("Location", req.get_param_value("redirect_uri") + "?code=" + code + "&state=" +
                                   URLComponents::percentEncode(state) + "&scope=email");
  }

  static std::string challengeOf(const std::string& verifier) {
    return Crypto::base64URL(Crypto::sha256(verifier));
  }

  void refuse(httplib::Response& res, const std::string& why) {
    res.status = 400;
    res.set_content(nlohmann::json{{"error", "invalid_grant"}, {"error_description", why}}.dump(),
                    "application/json");
  }

  void token(const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    std::map<std::string, std::string> form;
    for (const auto& [k, v] : req.params)
      form[k] = v;
    tokenRequests_.push_back(form);
    auto expected = clientSecrets.find(form["client_id"]);
    if (form.count("client_secret") != (expected != clientSecrets.end() ? 1u : 0u) ||
        (expected != clientSecrets.end() && form["client_secret"] != expected->second))
      return refuse(res, "Unauthorized client");
    std::string access = "access-" + std::to_string(++issued_);
    if (form["grant_type"] == "refresh_token") {
      if (!refreshTokens_.count(form["refresh_token"]))
        return refuse(res, "Token has been expired or revoked.");
      accessTokens_.push_back(access);
      res.set_content(nlohmann::json{{"access_token", access},
                                     {"expires_in", 3599},
                                     {"token_type", "Bearer"},
                                     {"scope", "email"}}
                          .dump(),
                      "application/json");
      return;
    }
    auto grant = grants_.find(form["code"]);
    if (grant == grants_.end())
      return refuse(res, "Malformed auth code.");
    if (grant->second.clientId != form["client_id"] ||
        grant->second.redirectUri != form["redirect_uri"])
      return refuse(res, "Bad redirect or client");
    if (challengeOf(form["code_verifier"]) != grant->second.challenge)
      return refuse(res, "PKCE verification failed");
    grants_.erase(grant); // one use only
    std::string refresh = "refresh-" + std::to_string(issued_);
    accessTokens_.push_back(access);
    refreshTokens_[refresh] = true;
    res.set_content(nlohmann::json{{"access_token", access},
                                   {"refresh_token", refresh},
                                   {"expires_in", 3599},
                                   {"token_type", "Bearer"},
                                   {"id_token", "header.payload.signature"}}
                        .dump(),
                    "application/json");
  }

  void userInfo(const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    std::string auth = req.get_header_value("Authorization");
    bool known = false;
    for (const auto& t : accessTokens_)
      known = known || auth == "Bearer " + t;
    if (!known) {
      res.status = 401;
      return;
    }
    res.set_content(
        nlohmann::json{
            {"sub", "1001"}, {"email", email}, {"email_verified", emailVerified}, {"name", name}}
            .dump(),
        "application/json");
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  int issued_ = 0;
  std::map<std::string, Grant> grants_;
  std::vector<std::string> accessTokens_;
  std::map<std::string, bool> refreshTokens_;
  std::vector<std::map<std::string, std::string>> tokenRequests_;
};

} // namespace orv::test
