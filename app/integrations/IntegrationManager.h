#pragma once

#include "app/integrations/IntegrationEnvironment.h"
#include "app/integrations/IntegrationPlugin.h"
#include "base/OwnerToken.h"
#include "base/Signal.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The application's integration plugins for the life of the app: it makes them, re-announces
// each change of theirs as its own, connects and disconnects them for the views, remembers
// which were connected and the default calendar and e-mail plugin, keeps the text of the last
// failure, and once per installation removes what two retired Google integrations left behind.
// Main thread only.
class IntegrationManager {
public:
  using PluginFactory =
      std::function<std::vector<std::shared_ptr<IntegrationPlugin>>(const IntegrationEnvironment&)>;

  static constexpr const char* defaultCalendarKey = "defaultCalendarPlugin";
  static constexpr const char* defaultEmailKey = "defaultEmailPlugin";
  static constexpr const char* enabledKey = "integration_enabled_plugins";
  static constexpr const char* legacyGoogleCleanupKey =
      "legacyGoogleDocsDriveCredentialsRemoved_v1";

  // The application's six plugins: Apple, Google and Microsoft calendars, Gmail, Outlook,
  // WhatsApp, in display order.
  static std::vector<std::shared_ptr<IntegrationPlugin>>
  standardPlugins(const IntegrationEnvironment& environment);

  // Runs the legacy clean-up, then makes the plugins (`factory`; empty: the six).
  IntegrationManager();
  explicit IntegrationManager(IntegrationEnvironment environment, PluginFactory factory = {});
  ~IntegrationManager();
  IntegrationManager(const IntegrationManager&) = delete;
  IntegrationManager& operator=(const IntegrationManager&) = delete;

  const std::vector<std::shared_ptr<IntegrationPlugin>>& plugins() const { return plugins_; }
  // The first plugin whose id equals `id` exactly.
  std::shared_ptr<IntegrationPlugin> plugin(const std::string& id) const;
  std::vector<std::shared_ptr<IntegrationPlugin>> pluginsInCategory(IntegrationCategory c) const;
  std::vector<std::shared_ptr<IntegrationPlugin>> connectedCalendarPlugins() const;
  std::vector<std::shared_ptr<IntegrationPlugin>> connectedEmailPlugins() const;

  // Runs the plugin's connect: on success the plugin is recorded as enabled and becomes its
  // category's default when it is the only connected one or there is none; a failure other
  // than a cancelled sign-in is kept in lastError. `done` runs when it has ended.
  void connect(const std::shared_ptr<IntegrationPlugin>& plugin, std::function<void()> done = {});
  // Runs the plugin's disconnect: on success it is no longer enabled nor a default; any
  // failure is kept in lastError.
  void disconnect(const std::shared_ptr<IntegrationPlugin>& plugin,
                  std::function<void()> done = {});

  const std::optional<std::string>& lastError() const { return lastError_; }
  // The category of the plugin whose failure lastError holds; none for a failure of no plugin.
  const std::optional<IntegrationCategory>& lastErrorCategory() const { return lastErrorCategory_; }
  void setLastError(std::optional<std::string> text,
                    std::optional<IntegrationCategory> category = std::nullopt);

  // Empty text: none. Read from and written to the user defaults at once.
  std::string defaultCalendarPluginId() const;
  void setDefaultCalendarPluginId(const std::string& id);
  std::string defaultEmailPluginId() const;
  void setDefaultEmailPluginId(const std::string& id);

  // Adds the id to the enabled list once, or removes every entry of it; written back always.
  void setPluginEnabled(const std::string& id, bool enabled);
  // Makes the plugins and subscribes to the changes of the application's own plugin classes.
  void registerPlugins();
  // Re-announces the plugin's changes, each after the plugin's own, on the main executor.
  void forwardChanges(const std::shared_ptr<IntegrationPlugin>& plugin);
  // Removes the Google Docs and Drive integrations' data once per installation, with the
  // Google tokens, which are revoked afterwards.
  void cleanUpLegacyGoogleCredentials();
  // Asks Google to revoke a token; the answer is not looked at. `done` runs after it.
  void revokeGoogleToken(const std::string& token, std::function<void()> done = {});

  Signal<> changed;

private:
  struct Subscription;

  void announce();
  void revokeInTurn(std::vector<std::string> tokens, size_t next);

  IntegrationEnvironment env_;
  PluginFactory factory_;
  std::vector<std::shared_ptr<IntegrationPlugin>> plugins_;
  std::vector<Subscription> pluginSubscriptions_;
  std::optional<std::string> lastError_;
  std::optional<IntegrationCategory> lastErrorCategory_;
  OwnerToken<IntegrationManager> life_{this}; // last: ends first
};

} // namespace orv
