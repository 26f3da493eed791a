/*
 * Owns the integration plugins, connects and disconnects them, and keeps the enabled list and the
 * default calendar and mail plugin in the settings. Results of a connect or disconnect update
 * those settings, then listeners are told through one signal, which also passes on the plugins'
 * own changes. Construction first clears out credentials of retired Google integrations and then
 * creates the plugins. Callbacks are bound through life_, which hands them the manager, and those
 * from other threads are moved to the main executor.
 */
#include "app/integrations/IntegrationManager.h"

#include "app/backend/KeychainManager.h"
#include "app/integrations/AppleCalendarPlugin.h"
#include "app/integrations/GmailPlugin.h"
#include "app/integrations/GoogleCalendarPlugin.h"
#include "app/integrations/IntegrationCredentials.h"
#include "app/integrations/IntegrationError.h"
#include "app/integrations/MicrosoftCalendarPlugin.h"
#include "app/integrations/OAuthProviders.h"
#include "app/integrations/OutlookEmailPlugin.h"
#include "app/integrations/WhatsAppPlugin.h"
#include "base/SettingsStore.h"
#include "base/URLComponents.h"
#include "platform/http/HttpSession.h"

#include <algorithm>
#include <set>

namespace orv {
namespace {

// The text of a failure as the user sees it.
std::string managerFailureText(const std::exception_ptr& error) {
  // Rethrowing is the way to learn the type behind an exception_ptr. IntegrationError must be
  // caught before std::exception, its base, because the first matching handler wins.
  try {
    std::rethrow_exception(error);
  } catch (const IntegrationError& e) {
    return e.errorDescription();
  } catch (const TransportError& e) {
    return e.description();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "The operation failed.";
  }
}

// Tells a sign-in the user gave up from a real failure, so that connect can stay silent about it.
bool isCancelledSignIn(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const IntegrationError& e) {
    return e.kind == IntegrationError::Kind::cancelled;
  } catch (...) {
    return false;
  }
}

// The Google providers' token keys: refresh token first, then access token.
constexpr std::pair<const char*, const char*> legacyGoogleTokenPairs[] = {
    {"gmail_refresh_token", "gmail_access_token"},
    {"google_calendar_refresh_token", "google_calendar_access_token"},
    {"google_docs_refresh_token", "google_docs_access_token"},
    {"google_drive_refresh_token", "google_drive_access_token"},
};

// Finding one of these is what sets off the full clean-up. Gmail and calendar keys are left out on
// purpose: a user who has only those keeps the tokens and stays signed in.
constexpr const char* legacyGoogleIdentifiers[] = {
    "google_docs_access_token",   "google_drive_access_token", "google_docs_refresh_token",
    "google_drive_refresh_token", "google_docs_folder_id",     "google_drive_folder_id",
};

} // namespace

// Holds the closure that cuts all signal connections made to one plugin.
struct IntegrationManager::Subscription {
  std::function<void()> release;
};

std::vector<std::shared_ptr<IntegrationPlugin>>
IntegrationManager::standardPlugins(const IntegrationEnvironment& e) {
  return {std::make_shared<AppleCalendarPlugin>(e),     std::make_shared<GoogleCalendarPlugin>(e),
          std::make_shared<MicrosoftCalendarPlugin>(e), std::make_shared<GmailPlugin>(e),
          std::make_shared<OutlookEmailPlugin>(e),      std::make_shared<WhatsAppPlugin>(e)};
}

IntegrationManager::IntegrationManager() : IntegrationManager(IntegrationEnvironment{}) {}

// An empty factory means the standard set. The clean-up comes first, so that plugins are created
// only after the retired tokens have left the keychain.
IntegrationManager::IntegrationManager(IntegrationEnvironment environment, PluginFactory factory)
    : env_(std::move(environment)), factory_(factory ? std::move(factory) : standardPlugins) {
  cleanUpLegacyGoogleCredentials();
  registerPlugins();
}

// Plugins are shared and may outlive the manager, so its connections to their signals are cut
// here.
IntegrationManager::~IntegrationManager() {
  for (auto& s : pluginSubscriptions_)
    s.release();
}

// Returns the first plugin with this id, or null when none has it.
std::shared_ptr<IntegrationPlugin> IntegrationManager::plugin(const std::string& id) const {
  for (const auto& p : plugins_)
    if (p->id() == id)
      return p;
  return nullptr;
}

std::vector<std::shared_ptr<IntegrationPlugin>>
IntegrationManager::pluginsInCategory(IntegrationCategory category) const {
  std::vector<std::shared_ptr<IntegrationPlugin>> out;
  std::copy_if(plugins_.begin(), plugins_.end(), std::back_inserter(out),
               [&](const auto& p) { return p->category() == category; });
  return out;
}

std::vector<std::shared_ptr<IntegrationPlugin>>
IntegrationManager::connectedCalendarPlugins() const {
  auto out = pluginsInCategory(IntegrationCategory::calendar);
  std::erase_if(out, [](const auto& p) {
    return p->connectionState() != IntegrationConnectionState::connected;
  });
  return out;
}

std::vector<std::shared_ptr<IntegrationPlugin>> IntegrationManager::connectedEmailPlugins() const {
  auto out = pluginsInCategory(IntegrationCategory::email);
  std::erase_if(out, [](const auto& p) {
    return p->connectionState() != IntegrationConnectionState::connected;
  });
  return out;
}

void IntegrationManager::announce() {
  changed.notify();
}

void IntegrationManager::setLastError(std::optional<std::string> text,
                                      std::optional<IntegrationCategory> category) {
  // A category is kept only together with a text, so clearing the error clears its category too.
  lastErrorCategory_ = text ? category : std::nullopt;
  lastError_ = std::move(text);
  announce();
}

// An empty string means that no default is chosen; connect and disconnect rely on this.
std::string IntegrationManager::defaultCalendarPluginId() const {
  return env_.defaultsOrStandard().string(defaultCalendarKey).value_or("");
}

void IntegrationManager::setDefaultCalendarPluginId(const std::string& id) {
  env_.defaultsOrStandard().set(defaultCalendarKey, id);
  announce();
}

std::string IntegrationManager::defaultEmailPluginId() const {
  return env_.defaultsOrStandard().string(defaultEmailKey).value_or("");
}

void IntegrationManager::setDefaultEmailPluginId(const std::string& id) {
  env_.defaultsOrStandard().set(defaultEmailKey, id);
  announce();
}

// The plugin is captured by shared_ptr so that it lives until the answer comes. A success updates
// the settings, a cancelled sign-in changes nothing, and another failure becomes the last error;
// done is called after each of the three.
void IntegrationManager::connect(const std::shared_ptr<IntegrationPlugin>& plugin,
                                 std::function<void()> done) {
  plugin->connect(
      life_.bind([plugin, done](IntegrationManager& m, Outcome<std::monostate> outcome) {
        if (outcome.ok()) {
          m.setPluginEnabled(plugin->id(), true);
          // The only connected one of its category, or no default yet: it becomes the default.
          if (plugin->category() == IntegrationCategory::calendar &&
              (m.connectedCalendarPlugins().size() == 1 || m.defaultCalendarPluginId().empty()))
            m.setDefaultCalendarPluginId(plugin->id());
          // With one mail plugin connected and set as default, connecting a second makes the count
          // 2 and the default is kept. If the default still names a plugin that is not connected,
          // the count is 1 and the new plugin replaces it.
          if (plugin->category() == IntegrationCategory::email &&
              (m.connectedEmailPlugins().size() == 1 || m.defaultEmailPluginId().empty()))
            m.setDefaultEmailPluginId(plugin->id());
          // Needed for the case where no default changed; the setters above have already announced
          // otherwise.
          m.announce();
        } else if (!isCancelledSignIn(outcome.error())) {
          m.setLastError(managerFailureText(outcome.error()), plugin->category());
        }
        if (done)
          done();
      }));
}

// Clears a default that named this plugin, and the empty value lets the next plugin connected in
// that category take its place. Unlike in connect, a cancelled operation is reported as an error
// here.
void IntegrationManager::disconnect(const std::shared_ptr<IntegrationPlugin>& plugin,
                                    std::function<void()> done) {
  plugin->disconnect(
      life_.bind([plugin, done](IntegrationManager& m, Outcome<std::monostate> outcome) {
        if (outcome.ok()) {
          m.setPluginEnabled(plugin->id(), false);
          // No other plugin is promoted to default here.
          if (plugin->category() == IntegrationCategory::calendar &&
              m.defaultCalendarPluginId() == plugin->id())
            m.setDefaultCalendarPluginId("");
          if (plugin->category() == IntegrationCategory::email &&
              m.defaultEmailPluginId() == plugin->id())
            m.setDefaultEmailPluginId("");
          m.announce();
        } else {
          m.setLastError(managerFailureText(outcome.error()), plugin->category());
        }
        if (done)
          done();
      }));
}

// Adding an id twice or removing an absent one leaves the list as it was. No change is announced
// here, so callers must do it.
void IntegrationManager::setPluginEnabled(const std::string& id, bool enabled) {
  SettingsStore& defaults = env_.defaultsOrStandard();
  auto list = defaults.stringList(enabledKey).value_or(std::vector<std::string>{});
  if (!enabled)
    std::erase(list, id);
  else if (std::find(list.begin(), list.end(), id) == list.end())
    list.push_back(id);
  defaults.set(enabledKey, list);
}

// Replacing the list may destroy old plugins before their subscriptions are released, which works
// because a subscription holds its plugin weakly.
void IntegrationManager::registerPlugins() {
  plugins_ = factory_(env_);
  for (auto& s : pluginSubscriptions_)
    s.release();
  pluginSubscriptions_.clear();
  for (const auto& p : plugins_)
    forwardChanges(p);
}

void IntegrationManager::forwardChanges(const std::shared_ptr<IntegrationPlugin>& plugin) {
  // Only the application's own plugin classes are followed.
  auto* observable = dynamic_cast<ObservableIntegrationPlugin*>(plugin.get());
  // A plugin from a custom factory is not followed, even if it is observable, unless it is one of
  // these classes.
  const bool own = dynamic_cast<AppleCalendarPlugin*>(plugin.get()) ||
                   dynamic_cast<GoogleCalendarPlugin*>(plugin.get()) ||
                   dynamic_cast<MicrosoftCalendarPlugin*>(plugin.get()) ||
                   dynamic_cast<GmailPlugin*>(plugin.get()) ||
                   dynamic_cast<OutlookEmailPlugin*>(plugin.get()) ||
                   dynamic_cast<WhatsAppPlugin*>(plugin.get());
  if (!observable || !own)
    return;
  // The plugins may change on other threads: the announcement is made on the main thread.
  auto forward = life_.bindOn(env_.mainOrShared(), [](IntegrationManager& m) { m.announce(); });
  // Each signal is kept beside its connection, because a connection can only be undone on the
  // signal that made it.
  std::vector<std::pair<Signal<>*, Signal<>::Connection>> connections;
  connections.emplace_back(&observable->connectionStateChanged,
                           observable->connectionStateChanged.connect(forward));
  if (auto* whatsApp = dynamic_cast<WhatsAppPlugin*>(plugin.get()))
    connections.emplace_back(&whatsApp->desktopAppURLChanged,
                             whatsApp->desktopAppURLChanged.connect(forward));
  // The stored signal pointers point into the plugin. They are reached through a weak reference,
  // so the subscription neither keeps the plugin alive nor touches its signals after it is gone.
  pluginSubscriptions_.push_back(
      {WeakOwner<IntegrationPlugin>(std::weak_ptr(plugin)).bind([connections](IntegrationPlugin&) {
        for (auto [signal, connection] : connections)
          signal->disconnect(connection);
      })});
}

// Runs its work once, guarded by a settings flag. It looks for retired credentials, drops the
// retired ids from the enabled list, and if something was found collects the Google tokens,
// deletes them and has them revoked.
void IntegrationManager::cleanUpLegacyGoogleCredentials() {
  SettingsStore& defaults = env_.defaultsOrStandard();
  KeychainManager& keychain = env_.keychainOrShared();
  if (defaults.boolValue(legacyGoogleCleanupKey))
    return;
  bool found = false;
  // Both the keychain and the settings are searched, and one hit is enough.
  for (const char* identifier : legacyGoogleIdentifiers)
    if (keychain.read(IntegrationCredentials::account(identifier)) ||
        defaults.contains(identifier)) {
      found = true;
      break;
    }
  auto enabled = defaults.stringList(enabledKey).value_or(std::vector<std::string>{});
  std::erase_if(enabled,
                [](const std::string& id) { return id == "google_docs" || id == "google_drive"; });
  defaults.set(enabledKey, enabled);
  // Without retired credentials the Gmail and calendar tokens stay untouched, and the flag spares
  // later starts the search.
  if (!found) {
    defaults.set(legacyGoogleCleanupKey, true);
    return;
  }
  // The set drops duplicates, so a token stored under two keys is revoked once. The tokens must be
  // read here, before the loop below deletes them.
  std::set<std::string> tokens;
  for (auto [refreshKey, accessKey] : legacyGoogleTokenPairs) {
    auto token = keychain.read(IntegrationCredentials::account(refreshKey));
    // The access token serves only when there is no refresh token. Revoking a refresh token at
    // Google ends its access tokens too, so one token per pair is enough.
    if (!token)
      token = keychain.read(IntegrationCredentials::account(accessKey));
    if (token)
      tokens.insert(*token);
  }
  // Gmail and calendar tokens go as well, since they are among those about to be revoked; these
  // integrations then need a new sign-in.
  for (auto [refreshKey, accessKey] : legacyGoogleTokenPairs) {
    keychain.remove(IntegrationCredentials::account(refreshKey));
    keychain.remove(IntegrationCredentials::account(accessKey));
  }
  keychain.remove(IntegrationCredentials::account("google_docs_folder_id"));
  keychain.remove(IntegrationCredentials::account("google_drive_folder_id"));
  for (const char* identifier : legacyGoogleIdentifiers)
    defaults.remove(identifier);
  // Set before the requests go out, so revocation is tried once and is not repeated at the next
  // start.
  defaults.set(legacyGoogleCleanupKey, true);
  if (tokens.empty())
    return;
  // Posted to the main executor because the constructor calls this method; the list carries the
  // tokens, which the keychain no longer has.
  life_.post(env_.mainOrShared(), [list = std::vector<std::string>(tokens.begin(), tokens.end())](
                                      IntegrationManager& m) { m.revokeInTurn(list, 0); });
}

// Sends one request at a time, each started by the end of the one before. With two tokens, next
// runs 0, 1, 2, and 2 ends the chain.
void IntegrationManager::revokeInTurn(std::vector<std::string> tokens, size_t next) {
  if (next >= tokens.size())
    return;
  // Copied out first, because the vector is moved into the callback within the call that uses the
  // token.
  const std::string token = tokens[next];
  revokeGoogleToken(token,
                    [this, tokens = std::move(tokens), next] { revokeInTurn(tokens, next + 1); });
}

void IntegrationManager::revokeGoogleToken(const std::string& token, std::function<void()> done) {
  const std::string address =
      env_.googleRevocationURL.value_or(OAuthProviders::googleRevocationURL());
  // An address that cannot be parsed skips the request but still calls done, otherwise the
  // remaining tokens would never get their turn.
  if (!URLComponents::parse(address)) {
    if (done)
      done();
    return;
  }
  HttpRequest request;
  request.method = "POST";
  request.url = address;
  request.timeout = 60;
  request.setHeader("Content-Type", "application/x-www-form-urlencoded");
  // The token travels form-encoded in the body, so reserved characters in it are escaped and it
  // does not appear in the address.
  request.body = URLComponents::encodeQuery({{"token", token}});
  // The answer comes on the session's thread.
  env_.httpOrShared().send(
      std::move(request), {},
      [answered = life_.bindOn(env_.mainOrShared(), [done](IntegrationManager&) {
        // The outcome is not looked at: a refused or failed request moves on to the next token
        // just as a success does.
        if (done)
          done();
      })](HttpSession::Outcome) { answered(); });
}

} // namespace orv
