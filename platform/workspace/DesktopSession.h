#pragma once

#include <map>
#include <string>
#include <string_view>

namespace orv {

// What kind of desktop session the process runs in, read once from its environment. A Wayland
// session is XDG_SESSION_TYPE=wayland, or WAYLAND_DISPLAY set when XDG_SESSION_TYPE is unset;
// anything else is the X11 path.
struct DesktopSession {
  enum class Compositor { x11, wlroots, kde, gnome, other };
  using Environment = std::map<std::string, std::string, std::less<>>;

  bool wayland = false;
  // In a Wayland session, whether XWayland serves an X display (DISPLAY set).
  bool xwayland = false;
  // x11 outside a Wayland session; otherwise the compositor's family.
  Compositor compositor = Compositor::x11;
  std::string currentDesktop; // XDG_CURRENT_DESKTOP as given
  std::string waylandDisplay; // WAYLAND_DISPLAY
  std::string display;        // DISPLAY

  static DesktopSession fromEnvironment(const Environment& environment);
  // The process's own environment.
  static DesktopSession current();
  static Environment processEnvironment();

  // Whether the global keys come from X11 (XInput 2) rather than from the compositor's own
  // bindings.
  bool keysFromX11() const { return !wayland; }
  // Whether windows can be X11 windows: an X11 session, or XWayland in a Wayland one.
  bool hasX11Display() const { return !display.empty(); }
  // Qt's platform plugin for the application's windows: xcb wherever an X display is there,
  // so the panels keep their place, size and stacking; else wayland.
  std::string qtPlatform() const { return hasX11Display() || !wayland ? "xcb" : "wayland"; }

  static std::string_view compositorName(Compositor compositor);
};

} // namespace orv
