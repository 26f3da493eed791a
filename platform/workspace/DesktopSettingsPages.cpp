/*
 * Translates a settings address into a program and its panel argument through a small fixed table.
 */
#include "platform/workspace/DesktopSettingsPages.h"

#include <array>
#include <utility>

namespace orv {

std::optional<std::vector<std::string>> desktopSettingsCommand(const std::string& address) {
  static const std::array<std::pair<const char*, const char*>, 4> pages{{
      {"x-apple.systempreferences:com.apple.Keyboard-Settings.extension", "keyboard"},
      {"x-apple.systempreferences:com.apple.Sound-Settings.extension", "sound"},
      {"x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility",
       "universal-access"},
      {"x-apple.systempreferences:com.apple.preference.notifications", "notifications"},
  }};
  // The whole address must match, case included. The address itself never becomes part of the
  // command; only the table's panel name does.
  for (const auto& [known, panel] : pages)
    if (address == known)
      return std::vector<std::string>{"gnome-control-center", panel};
  return std::nullopt;
}

} // namespace orv
