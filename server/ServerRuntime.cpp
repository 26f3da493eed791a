#include "server/ServerRuntime.h"

#include "server/AccountEndpoints.h"
#include "server/AssistEndpoints.h"
#include "server/MeetingEndpoints.h"
#include "server/NotesEndpoints.h"
#include "server/OAuthEndpoints.h"
#include "server/OpenAICompatibleModel.h"
#include "server/SqliteBackendStore.h"
#include "server/UserEndpoints.h"

namespace orv {

ServerRuntime::ServerRuntime(const ServerConfig& config, const Clock& clock,
                             std::unique_ptr<LanguageModel> model)
    : model_(std::move(model)) {
  auto file = config.database.empty() ? ServerConfig::defaultDatabase() : config.database;
  store_ = std::make_unique<SqliteBackendStore>(file);
  if (!model_ && !config.languageModelUrl.empty())
    model_ =
        std::make_unique<OpenAICompatibleModel>(config.languageModelUrl, config.languageModelName);
  accounts_ = std::make_unique<AccountService>(*store_, clock, PasswordHasher(config.passwordCost),
                                               config.accounts);
  api_ = std::make_unique<BackendApi>(*accounts_);
  AccountEndpoints::install(*api_, *accounts_, *store_);
  NotesEndpoints::install(*api_, *store_, clock);
  UserEndpoints::install(*api_, *store_);
  if (config.google.configured())
    google_ = std::make_unique<OAuthProviderClient>(config.google);
  if (config.microsoft.configured())
    microsoft_ = std::make_unique<OAuthProviderClient>(config.microsoft);
  OAuthEndpoints::install(*api_, *accounts_, google_.get(), microsoft_.get());
  AssistEndpoints::install(*api_, *store_, clock, model_.get());
  MeetingEndpoints::install(*api_, model_.get());
  server_ = std::make_unique<BackendServer>(config, *api_);
}

ServerRuntime::~ServerRuntime() {
  if (server_)
    server_->stop();
}

} // namespace orv
