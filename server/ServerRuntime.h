#pragma once

#include "base/Clock.h"
#include "server/AccountService.h"
#include "server/BackendApi.h"
#include "server/BackendServer.h"
#include "server/BackendStore.h"
#include "server/LanguageModel.h"
#include "server/OAuthProviderClient.h"
#include "server/ServerConfig.h"

#include <memory>

namespace orv {

// One whole server: store, accounts, endpoints and the HTTP front, wired from a configuration.
// The executable runs one; tests run one in-process with their own clock.
class ServerRuntime {
public:
  // Throws when the database cannot be opened or migrated, or the TLS files or an OAuth client
  // secret cannot be read.
  explicit ServerRuntime(const ServerConfig& config, const Clock& clock = Clock::system(),
                         std::unique_ptr<LanguageModel> model = nullptr);
  ~ServerRuntime();

  int bind() { return server_->bind(); }
  bool run() { return server_->run(); }
  void stop() { server_->stop(); }
  BackendStore& store() { return *store_; }

private:
  std::unique_ptr<BackendStore> store_;
  std::unique_ptr<LanguageModel> model_;
  std::unique_ptr<AccountService> accounts_;
  std::unique_ptr<OAuthProviderClient> google_;
  std::unique_ptr<OAuthProviderClient> microsoft_;
  std::unique_ptr<BackendApi> api_;
  std::unique_ptr<BackendServer> server_;
};

} // namespace orv
