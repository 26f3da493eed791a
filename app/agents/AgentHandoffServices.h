#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace orv {

class AgentCLISettings;
class Clock;
class SettingsStore;
class TarnwickClient;

// What the handoff panes use of the application: the launcher's client, the agent settings,
// the store of the project context, the clock of a request's date and the desktop operations
// (the pasteboard, revealing a folder in the file viewer, opening an address).
struct AgentHandoffServices {
  const TarnwickClient& client;
  AgentCLISettings& settings;
  SettingsStore& defaults;
  const Clock& clock;
  // Puts plain text on the pasteboard.
  std::function<void(const std::string&)> copy;
  // Shows the folder selected in the file viewer.
  std::function<void(const std::filesystem::path&)> reveal;
  std::function<void(const std::string&)> openURL;
};

} // namespace orv
