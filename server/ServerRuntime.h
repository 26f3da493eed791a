#pragma once

#include "base/Clock.h"
#include "server/AccountService.h"
#include "server/BackendApi.h"
#include "server/BackendServer.h"
#include "server/BackendStore.h"
#include "server/LanguageModel.h"
#include "server/OAuthProviderClient.h"
#include "server/ServerConfig.h"
#include "server/SmtpMailer.h"

#include <memory>

namespace orv {

// One whole server: store, accounts, endpoints and the HTTP front, wired from a configuration.
// The executable runs one; tests run one in-process with their own clock.
class ServerRuntime {
public:
  // Throws when the database cannot be opened or migrated, or the TLS files, an OAuth client
  // secret or the SMTP credentials cannot be read.
  explicit ServerRuntime(const ServerConfig& config, const Clock& clock = Clock::system(),
                         std::unique_ptr<LanguageModel> model = nullptr);
  ~ServerRuntime();

  // Also fixes the address of the reset links in mails, once the port is known.
  int bind();
  bool run() { return server_->run(); }
  void stop() { server_->stop(); }
  BackendStore& store() { return *store_; }

private:
  ServerConfig config_;
  std::unique_ptr<SmtpMailer> mailer_;
  std::unique_ptr<BackendStore> store_;
  std::unique_ptr<LanguageModel> model_;
  std::unique_ptr<AccountService> accounts_;
  std::unique_ptr<OAuthProviderClient> google_;
  std::unique_ptr<OAuthProviderClient> microsoft_;
  std::unique_ptr<BackendApi> api_;
  std::unique_ptr<BackendServer> server_;
};

} // namespace orv
