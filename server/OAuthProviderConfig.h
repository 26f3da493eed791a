#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orv {

// One OAuth provider this server trades authorization codes with, from the command line.
struct OAuthProviderConfig {
  std::string name;                       // "Google", "Microsoft"
  std::vector<std::string> clientIds;     // the clients it trades for; none: not configured
  std::filesystem::path clientSecretFile; // empty: a public client, no secret sent
  std::string tokenURL;
  std::string userInfoURL; // Google sign-in reads the account's e-mail address here

  bool configured() const { return !clientIds.empty(); }
};

} // namespace orv
