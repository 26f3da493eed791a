#pragma once

#include <filesystem>

namespace orv {

// XDG locations of the application's files. Every folder that holds user data is created on
// demand with owner-only permissions (0700).
class Paths {
public:
  static std::filesystem::path dataHome();   // $XDG_DATA_HOME or ~/.local/share
  static std::filesystem::path configHome(); // $XDG_CONFIG_HOME or ~/.config
  static std::filesystem::path stateHome();  // $XDG_STATE_HOME or ~/.local/state
  static std::filesystem::path runtimeDir(); // $XDG_RUNTIME_DIR, else a 0700 folder in /tmp
  // Stores, caches and models ("OrvindleMac").
  static std::filesystem::path storeFolder();
  // Recordings and meeting jobs ("Orvindle").
  static std::filesystem::path recordingsFolder();
  // Logs folder ($XDG_STATE_HOME/Orvindle/Logs).
  static std::filesystem::path logsFolder();
  static std::filesystem::path configFolder(); // $XDG_CONFIG_HOME/Orvindle
};

} // namespace orv
