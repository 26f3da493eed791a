#include "app/integrations/WhatsAppPlugin.h"

#include "base/Executor.h"
#include "base/SettingsStore.h"
#include "platform/workspace/DesktopEntries.h"

#include <utility>

namespace orv {

WhatsAppPlugin::WhatsAppPlugin() : WhatsAppPlugin(IntegrationEnvironment{}) {}

WhatsAppPlugin::WhatsAppPlugin(IntegrationEnvironment environment) : env_(std::move(environment)) {
  if (env_.defaultsOrStandard().boolValue(connectedKey))
    setConnectionState(IntegrationConnectionState::connected);
}

const std::optional<std::filesystem::path>& WhatsAppPlugin::desktopAppURL() const {
  if (!std::exchange(desktopAppLookedFor_, true))
    desktopAppURL_ = detectDesktopApp();
  return desktopAppURL_;
}

std::string WhatsAppPlugin::description() const {
  if (desktopAppURL())
    return "Open WhatsApp with a note or drafted message already typed out, ready for you to send.";
  auto web = env_.defaultsOrStandard().string(webAddressKey).value_or("");
  if (web.empty())
    web = defaultWebAddress;
  return "Open WhatsApp with a note or drafted message already typed out. WhatsApp Desktop is not "
         "installed, so it opens in " +
         web + " in your browser.";
}

std::vector<std::string> WhatsAppPlugin::benefits() const {
  return {"Send a note straight to a chat without retyping it",
          "Opens the desktop app you already use, or WhatsApp Web if you do not have it",
          "You read the message and press send, so nothing goes out on its own"};
}

std::vector<OutputType> WhatsAppPlugin::supportedOutputTypes() const {
  return {OutputType::cleanNote, OutputType::quickList, OutputType::taskReminder,
          OutputType::callSummary};
}

std::optional<std::filesystem::path> WhatsAppPlugin::detectDesktopApp() const {
  const DesktopEntries entries =
      env_.desktopEntries ? env_.desktopEntries() : DesktopEntries::fromEnvironment();
  for (const char* identifier : desktopIdentifiers)
    if (auto entry = entries.forBundleIdentifier(identifier))
      return entry->file;
  return std::nullopt;
}

void WhatsAppPlugin::setDesktopAppURL(std::optional<std::filesystem::path> url) {
  desktopAppURL_ = std::move(url);
  desktopAppLookedFor_ = true;
  desktopAppURLChanged.notify();
}

void WhatsAppPlugin::complete(Completion done) {
  std::weak_ptr<int> alive = alive_;
  env_.mainOrShared().post([alive, done] {
    if (!alive.expired())
      done(Outcome<std::monostate>::success({}));
  });
}

void WhatsAppPlugin::connect(Completion done) {
  setConnectionState(IntegrationConnectionState::connecting);
  setDesktopAppURL(detectDesktopApp());
  env_.defaultsOrStandard().set(connectedKey, true);
  setConnectionState(IntegrationConnectionState::connected);
  complete(std::move(done));
}

void WhatsAppPlugin::disconnect(Completion done) {
  env_.defaultsOrStandard().remove(connectedKey);
  setConnectionState(IntegrationConnectionState::disconnected);
  complete(std::move(done));
}

} // namespace orv
