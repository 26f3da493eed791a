/*
 * Builds the parts of one server in the order they depend on each other, and takes them down in
 * reverse. The constructor makes the mailer, store, model and accounts, installs the endpoints on
 * the api and then puts the HTTP server on top. bind() must follow before mails can carry a
 * working reset link, because the port may not be known earlier.
 */
#include "server/ServerRuntime.h"

#include "server/AccountEndpoints.h"
#include "server/AssistEndpoints.h"
#include "server/MeetingEndpoints.h"
#include "server/NotesEndpoints.h"
#include "server/OAuthEndpoints.h"
#include "server/OpenAICompatibleModel.h"
#include "server/PasswordResetEndpoints.h"
#include "server/SqliteBackendStore.h"
#include "server/UserEndpoints.h"

#include "base/Log.h"

#include <stdexcept>

namespace orv {
namespace {

// Returns null when no host is set, and the constructor then never calls sendMailWith. A refused
// credentials file throws, which ends the construction of the whole server.
std::unique_ptr<SmtpMailer> makeMailer(const SmtpConfig& smtp, const Clock& clock) {
  if (!smtp.configured()) {
    Log::line("Mail", "no SMTP server configured (--smtp-host): this server sends no mail; "
                      "verification codes are written to this log and passwords cannot be "
                      "reset by mail");
    return nullptr;
  }
  std::optional<SmtpCredentials> credentials;
  if (!smtp.credentialsFile.empty()) {
    auto read = SmtpCredentials::read(smtp.credentialsFile);
    if (auto* problem = std::get_if<std::string>(&read))
      throw std::runtime_error(*problem);
    credentials = std::get<SmtpCredentials>(read);
  }
  auto mailer = std::make_unique<SmtpMailer>(smtp, credentials, clock);
  Log::line("Mail", "sending mail through " + mailer->describe() + " as " + smtp.from);
  return mailer;
}

} // namespace

ServerRuntime::ServerRuntime(const ServerConfig& config, const Clock& clock,
                             std::unique_ptr<LanguageModel> model)
    : config_(config), model_(std::move(model)) {
  mailer_ = makeMailer(config.smtp, clock);
  auto file = config.database.empty() ? ServerConfig::defaultDatabase() : config.database;
  store_ = std::make_unique<SqliteBackendStore>(file);
  // A model passed in by the caller wins over the configured address. With neither, model_ stays
  // null and the endpoints below are handed a null pointer.
  if (!model_ && !config.languageModelUrl.empty())
    model_ =
        std::make_unique<OpenAICompatibleModel>(config.languageModelUrl, config.languageModelName);
  accounts_ = std::make_unique<AccountService>(*store_, clock, PasswordHasher(config.passwordCost),
                                               config.accounts);
  if (mailer_)
    accounts_->sendMailWith(*mailer_);
  api_ = std::make_unique<BackendApi>(*accounts_);
  AccountEndpoints::install(*api_, *accounts_, *store_);
  PasswordResetEndpoints::install(*api_, *accounts_);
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

// Stops the server before any member goes. Members are then destroyed in reverse order of
// declaration, so the mailer, declared before the store and accounts, outlives the accounts that
// were given a reference to it.
ServerRuntime::~ServerRuntime() {
  if (server_)
    server_->stop();
}

int ServerRuntime::bind() {
  int port = server_->bind();
  if (port > 0) {
    std::string base = config_.publicUrl;
    if (base.empty()) {
      bool v6 = config_.address.find(':') != std::string::npos;
      base = std::string(config_.usesTls() ? "https" : "http") + "://" + (v6 ? "[" : "") +
             config_.address + (v6 ? "]" : "") + ":" + std::to_string(port);
    }
    // basePath starts with "/", so a public address ending in one would give a double slash.
    while (!base.empty() && base.back() == '/')
      base.pop_back();
    accounts_->setResetPageUrl(base + ServerConfig::basePath + "/api/auth/reset-password");
  }
  return port;
}

} // namespace orv
