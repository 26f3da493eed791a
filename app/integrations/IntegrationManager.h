#pragma once

#include "app/integrations/IntegrationPlugin.h"
#include "base/Signal.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The registry of the application's integration plugins: the list the settings pages show, and
// connecting or disconnecting one of them. Main thread only. Which plugins are enabled and which
// is the default calendar or e-mail plugin are not kept yet.
class IntegrationManager {
public:
  explicit IntegrationManager(std::vector<std::shared_ptr<IntegrationPlugin>> plugins = {});

  const std::vector<std::shared_ptr<IntegrationPlugin>>& plugins() const { return plugins_; }
  // The first plugin with this id.
  std::shared_ptr<IntegrationPlugin> plugin(const std::string& id) const;
  // Runs the plugin's sign-in; a failure other than a cancelled sign-in is kept in lastError.
  // Publishes a change when it ends, then calls `done` (if given).
  void connect(const std::shared_ptr<IntegrationPlugin>& plugin, std::function<void()> done = {});
  void disconnect(const std::shared_ptr<IntegrationPlugin>& plugin);
  const std::optional<std::string>& lastError() const { return lastError_; }
  // Callers that show the error themselves clear it before they start a connect.
  void clearLastError();

  Signal<> changed;

private:
  std::vector<std::shared_ptr<IntegrationPlugin>> plugins_;
  std::optional<std::string> lastError_;
};

} // namespace orv
