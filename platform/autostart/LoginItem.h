#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// Opening the application at login: an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/orvindle.desktop, written atomically and owner-only. The item is
// enabled while that file exists and is not marked Hidden.
class LoginItem {
public:
  static std::filesystem::path desktopFilePath();
  // Writes the entry for `executable` (an absolute path); the reason when it could not.
  static std::optional<std::string> registerExecutable(const std::filesystem::path& executable);
  // Registers the running program (/proc/self/exe).
  static std::optional<std::string> registerSelf();
  static bool isEnabled();

  // One argument of an Exec line, quoted and escaped by the Desktop Entry rules; none for text
  // that no Exec line can carry (control characters).
  static std::optional<std::string> execArgument(std::string_view argument);
  static std::string desktopEntry(const std::string& execLine);
};

} // namespace orv
