#include "app/integrations/IntegrationManager.h"

#include "app/integrations/IntegrationError.h"

namespace orv {
namespace {

// The user-facing text of a failed sign-in; none for a cancelled one.
std::optional<std::string> failureText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const IntegrationError& e) {
    if (e.kind == IntegrationError::Kind::cancelled)
      return std::nullopt;
    return e.errorDescription();
  } catch (const std::exception& e) {
    return std::string(e.what());
  } catch (...) {
    return std::string("The sign-in failed.");
  }
}

} // namespace

IntegrationManager::IntegrationManager(std::vector<std::shared_ptr<IntegrationPlugin>> plugins)
    : plugins_(std::move(plugins)) {}

std::shared_ptr<IntegrationPlugin> IntegrationManager::plugin(const std::string& id) const {
  for (const auto& p : plugins_)
    if (p->id() == id)
      return p;
  return nullptr;
}

void IntegrationManager::connect(const std::shared_ptr<IntegrationPlugin>& plugin,
                                 std::function<void()> done) {
  changed.notify(); // the plugin is connecting
  plugin->connect([this, plugin, done](Outcome<std::monostate> outcome) {
    if (!outcome.ok())
      if (auto text = failureText(outcome.error()))
        lastError_ = text;
    changed.notify();
    if (done)
      done();
  });
}

void IntegrationManager::clearLastError() {
  if (!lastError_)
    return;
  lastError_.reset();
  changed.notify();
}

void IntegrationManager::disconnect(const std::shared_ptr<IntegrationPlugin>& plugin) {
  plugin->disconnect([this, plugin](Outcome<std::monostate>) { changed.notify(); });
}

} // namespace orv
