#pragma once

#include <memory>

namespace orv {

class ChordKeyMonitor;
class KeyMonitor;
class PortalChordKeys;
class SwayChordBindings;

// The global keys' way on this desktop: X11 reads them itself; in a Wayland session the chords
// are asked of the desktop's global-shortcuts portal, and where it has none (sway, GNOME before
// 48), or refuses them, or goes away, the compositor's own bindings of the command form stay
// the way. What the user reads of it is kept in DesktopKeys.
class AppDesktopShortcuts {
public:
  AppDesktopShortcuts();
  ~AppDesktopShortcuts();
  AppDesktopShortcuts(const AppDesktopShortcuts&) = delete;
  AppDesktopShortcuts& operator=(const AppDesktopShortcuts&) = delete;

  // After the key monitor started; `monitor` outlives the next stop().
  void start(KeyMonitor& monitor);
  void stop();

private:
  std::unique_ptr<PortalChordKeys> portal_;
  std::unique_ptr<SwayChordBindings> swayBindings_; // sway's "nop orvindle" bindings
};

} // namespace orv
