#pragma once

#include "server/AccountPolicy.h"
#include "server/HttpLimits.h"
#include "server/OAuthProviderConfig.h"
#include "server/PasswordHasher.h"
#include "server/SmtpConfig.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orv {

// How one orvindle-server runs, from its command line.
struct ServerConfig {
  std::string address = "127.0.0.1";
  int port = 8787;                // 0 picks a free port
  std::filesystem::path database; // empty: the default file in the XDG data folder
  std::filesystem::path tlsCertificate;
  std::filesystem::path tlsKey;
  PasswordHasher::Cost passwordCost = PasswordHasher::interactiveCost();
  AccountPolicy accounts;
  std::string languageModelUrl; // an OpenAI-compatible server on loopback; empty: none
  std::string languageModelName = "default";
  // Providers whose codes the integration and Google sign-in endpoints trade for tokens.
  OAuthProviderConfig google{"Google",
                             {},
                             {},
                             "https://oauth2.googleapis.com/token",
                             "https://openidconnect.googleapis.com/v1/userinfo"};
  OAuthProviderConfig microsoft{
      "Microsoft", {}, {}, "https://login.microsoftonline.com/common/oauth2/v2.0/token", {}};
  // Where verification codes and password-reset links are mailed from; no host: no mail.
  SmtpConfig smtp;
  // The address users' browsers reach this server by, for the links in mails
  // ("https://notes.example.org:8443"); empty: the listening address and port.
  std::string publicUrl;
  size_t maxBodyBytes = 2 * 1024 * 1024;
  int workerThreads = 64;
  HttpLimits limits;

  static constexpr const char* basePath = "/functions/v1/orvindle-api";

  static std::filesystem::path defaultDatabase();
  static std::string usage();
  // The configuration, or the text of what is wrong with the arguments. "--config FILE" reads
  // options from a file first; the command line's own options override it.
  static std::variant<ServerConfig, std::string> parse(const std::vector<std::string>& args);
  // The options of a configuration file as arguments: one "name value" a line (the name
  // without its "--"), blank lines and lines starting with "#" skipped.
  static std::variant<std::vector<std::string>, std::string>
  fileArguments(const std::filesystem::path& file);
  // What makes this configuration unsafe or unusable, if anything.
  std::optional<std::string> problem() const;
  bool usesTls() const { return !tlsCertificate.empty(); }
};

} // namespace orv
