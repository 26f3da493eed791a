#pragma once

#include "platform/ipc/IpcClient.h"
#include "platform/ipc/IpcPeerCheck.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <signal.h>

namespace orv::testing {

// Environment variables a test changes, put back as they were (or unset) by `restore`.
class SavedEnvironment {
public:
  void save(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  void restore() {
    for (auto& [name, value] : saved_)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Ends the agent launcher a test started under `serviceName` (it would otherwise wait for its
// idle exit).
inline void stopLauncher(const char* serviceName) {
  auto connected = IpcClient::connect({serviceName, "", IpcPeerCheck({})}, [] { return true; }, {});
  if (connected.client) {
    ::kill(connected.client->peer().pid, SIGTERM);
    connected.client->invalidate();
  }
}

} // namespace orv::testing
