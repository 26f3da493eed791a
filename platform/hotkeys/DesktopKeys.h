#pragma once

#include "platform/hotkeys/PortalKeysStatus.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orv {

// Which way the global keys reach Orvindle on this desktop, shared by every reader in the
// process (the Keyboard page, the onboarding's key step, the hints), set by the key layer.
class DesktopKeys {
public:
  enum class Route {
    x11,               // XInput 2 sees every key
    portal,            // the desktop's global-shortcuts portal (KDE Plasma, GNOME 48 and later)
    compositorBinding, // the compositor's own bindings run the command form (sway, older GNOME)
    none,              // no global keys at all
  };

  struct Snapshot {
    Route route = Route::x11;
    std::string desktop; // "KDE Plasma", "GNOME", "sway", ... empty on X11
    PortalKeysStatus portal;
    // The desktop's own shortcut that runs the command form, as the user reads it
    // ("Ctrl+Alt+D"; GNOME's custom shortcut); empty when none is known.
    std::string customShortcut;
    uint64_t revision = 0; // grows with every change
  };

  static Snapshot current();
  static void setRoute(Route route, const std::string& desktop);
  static void setPortal(const PortalKeysStatus& status);
  // What the portal's owner does when the Keyboard page asks the desktop again (ListShortcuts)
  // or lets the user change the bindings; nothing while no portal runs.
  static void setPortalActions(std::function<void()> refresh, std::function<void()> configure);
  static void refreshPortal();
  // Where current() reads the desktop's custom shortcut from (any thread); none: nowhere.
  static void setCustomShortcutReader(std::function<std::string()> reader);
  static void configurePortal();
  // Back to X11 with no portal (tests).
  static void reset();
};

} // namespace orv
