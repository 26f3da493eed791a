#pragma once

#include "platform/workspace/DesktopSession.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace orv {

class ChordKeyMonitor;
class KeyMonitor;
class PortalChordKeys;
class SwayChordBindings;

// The global keys' way on this desktop: X11 reads them itself; in a Wayland session the chords
// are asked of the desktop's global-shortcuts portal, except where it has none (sway and other
// wlroots compositors, GNOME before 48); there, and where the portal refuses them or goes away,
// the compositor's own bindings of the command form are the way. What the user reads of it is kept
// in DesktopKeys.
class AppDesktopShortcuts {
public:
  AppDesktopShortcuts();
  ~AppDesktopShortcuts();
  AppDesktopShortcuts(const AppDesktopShortcuts&) = delete;
  AppDesktopShortcuts& operator=(const AppDesktopShortcuts&) = delete;

  // After the key monitor started; `monitor` outlives the next stop(). `portalActivated` is
  // told of each activation the portal brings, on its thread (PortalChordKeys::Options).
  void start(KeyMonitor& monitor, std::function<void(int64_t)> portalActivated = {});
  void stop();

  // Whether the desktop's global-shortcuts portal is asked for the keys: not on wlroots
  // compositors, nor on GNOME before 48 (its portal has none; another backend may answer).
  static bool asksDesktopPortal(DesktopSession::Compositor compositor,
                                std::optional<int> gnomeShellMajor);

private:
  std::unique_ptr<PortalChordKeys> portal_;
  std::unique_ptr<SwayChordBindings> swayBindings_; // sway's "nop orvindle" bindings
};

} // namespace orv
