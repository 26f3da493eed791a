#pragma once

#include "app/backend/TokenResponse.h"
#include "platform/http/HttpSession.h"
#include "server/ApiReply.h"
#include "server/OAuthProviderConfig.h"

#include <optional>
#include <string>
#include <variant>

namespace orv {

// This server's side of an OAuth provider: it trades an authorization code (with the PKCE
// verifier and redirect URI the application used) and a refresh token for tokens at the
// provider's token endpoint, and reads the signed-in account's e-mail address. Calls block
// their (worker) thread. Failures come back as the reply the application is given; no token
// or secret ever reaches the log.
class OAuthProviderClient {
public:
  struct Account {
    std::string email;
    bool emailVerified = false;
    std::optional<std::string> name;
  };

  // Throws std::runtime_error when the client secret file cannot be read.
  explicit OAuthProviderClient(OAuthProviderConfig config);

  const std::string& name() const { return config_.name; }
  bool acceptsClient(const std::string& clientId) const;
  const std::string& defaultClientId() const { return config_.clientIds.front(); }

  std::variant<TokenResponse, ApiReply> exchangeCode(const std::string& code,
                                                     const std::string& codeVerifier,
                                                     const std::string& redirectURI,
                                                     const std::string& clientId,
                                                     const std::optional<std::string>& scope);
  std::variant<TokenResponse, ApiReply> refresh(const std::string& refreshToken,
                                                const std::string& clientId,
                                                const std::optional<std::string>& scope);
  std::variant<Account, ApiReply> account(const std::string& accessToken);

private:
  struct Reply {
    std::optional<HttpResponse> response; // nothing when the provider could not be reached
  };
  Reply send(HttpRequest request);
  std::variant<TokenResponse, ApiReply>
  tokenCall(const std::string& what, std::vector<std::pair<std::string, std::string>> form,
            const std::string& clientId);

  OAuthProviderConfig config_;
  std::string clientSecret_;
  HttpSession session_;
};

} // namespace orv
