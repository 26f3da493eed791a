/*
 * Checks how a session is recognised from environment variables alone: whether it is Wayland,
 * whether X11 programs can run in it, which compositor family it has and which Qt platform
 * follows. The first test passes made-up environments, so the machine's own session does not
 * matter; the second reads the real one.
 */
#include "platform/workspace/DesktopSession.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(DesktopSession, WaylandSessionsAndTheirCompositorsFromTheEnvironment) {
  using C = DesktopSession::Compositor;
  struct SessionCase {
    DesktopSession::Environment env;
    bool wayland;
    bool xwayland;
    C compositor;
    const char* platform;
  };
  // In the Wayland rows, Qt uses xcb where DISPLAY names a server and wayland elsewhere. The
  // session type's case does not matter, and "ubuntu:GNOME" is read as a list, yet
  // "GNOME-Flashback" is not taken for GNOME.
  const SessionCase cases[] = {
      {{{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}, false, false, C::x11, "xcb"},
      // A Wayland display left over in an X11 session does not make it one.
      {{{"XDG_SESSION_TYPE", "x11"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
       false,
       false,
       C::x11,
       "xcb"},
      {{{"DISPLAY", ":1"}}, false, false, C::x11, "xcb"},
      // Without a session type, a Wayland display decides.
      {{{"WAYLAND_DISPLAY", "wayland-1"}, {"SWAYSOCK", "/run/sway.sock"}, {"DISPLAY", ":1"}},
       true,
       true,
       C::wlroots,
       "xcb"},
      {{{"XDG_SESSION_TYPE", "wayland"}, {"XDG_CURRENT_DESKTOP", "KDE"}, {"DISPLAY", ":1"}},
       true,
       true,
       C::kde,
       "xcb"},
      {{{"XDG_SESSION_TYPE", "Wayland"}, {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}},
       true,
       false,
       C::gnome,
       "wayland"},
      {{{"XDG_SESSION_TYPE", "wayland"}, {"XDG_CURRENT_DESKTOP", "sway"}},
       true,
       false,
       C::wlroots,
       "wayland"},
      {{{"XDG_SESSION_TYPE", "wayland"}, {"XDG_CURRENT_DESKTOP", "Hyprland"}},
       true,
       false,
       C::wlroots,
       "wayland"},
      {{{"XDG_SESSION_TYPE", "wayland"}, {"XDG_CURRENT_DESKTOP", "GNOME-Flashback"}},
       true,
       false,
       C::other,
       "wayland"},
      {{{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ""}}, true, false, C::other, "wayland"},
      {{{"XDG_SESSION_TYPE", "tty"}}, false, false, C::x11, "xcb"},
  };
  for (const SessionCase& c : cases) {
    const DesktopSession s = DesktopSession::fromEnvironment(c.env);
    SCOPED_TRACE(s.currentDesktop + " " + s.display);
    EXPECT_EQ(s.wayland, c.wayland);
    EXPECT_EQ(s.xwayland, c.xwayland);
    EXPECT_EQ(s.compositor, c.compositor);
    EXPECT_EQ(s.qtPlatform(), c.platform);
    // Follows the session type alone: a Wayland session with XWayland still does not take its keys
    // from X11.
    EXPECT_EQ(s.keysFromX11(), !c.wayland);
  }
}

TEST(DesktopSession, TheProcessEnvironmentIsRead) {
  // The value holds an equals sign itself, so an entry must be split at its first one.
  setenv("ORV_DESKTOP_SESSION_PROBE", "a=b", 1);
  EXPECT_EQ(DesktopSession::processEnvironment().at("ORV_DESKTOP_SESSION_PROBE"), "a=b");
  unsetenv("ORV_DESKTOP_SESSION_PROBE");
}

} // namespace
} // namespace orv
