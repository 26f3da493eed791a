#pragma once

#include "platform/hotkeys/PressOnlyShortcut.h"

#include <optional>
#include <string>
#include <string_view>

namespace orv {

// What Orvindle reads of a GNOME session: the shell's version (the global-shortcuts portal is
// GNOME's from 48 on), its key repeat, and the custom shortcut that runs Orvindle's command.
class GnomeDesktop {
public:
  // The major version of the running GNOME Shell (its "ShellVersion" on the session bus);
  // none when no shell answers within `timeoutMs`.
  static std::optional<int> shellMajorVersion(int timeoutMs);
  // "43.9" -> 43; none for anything else.
  static std::optional<int> majorOf(std::string_view version);
  // The keyboard's repeat as GNOME applies it; none without GNOME's schemas.
  static std::optional<PressOnlyShortcut::Timing> keyRepeat();
  // The binding of the first custom shortcut that runs Orvindle's hands-free command, as the
  // user reads it ("Ctrl+Alt+D"); empty when there is none.
  static std::string customShortcut();
  // "orvindle-key hands-free" or "orvindle --key hands-free", by name or by a path.
  static bool isHandsFreeCommand(std::string_view command);
  // "<Control><Alt>d" -> "Ctrl+Alt+D"; empty for an empty or disabled binding.
  static std::string readableAccelerator(std::string_view accelerator);
};

} // namespace orv
