/*
 * Classifies the desktop session from a map of environment variables. The process's environment is
 * first copied into such a map, and the classification reads nothing else, so it gives the same
 * answer for the same map. The session type is settled first, and the compositor is looked at only
 * for Wayland.
 */
#include "platform/workspace/DesktopSession.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <unistd.h>

namespace orv {
namespace {

// An unset variable and an empty one look the same to callers.
std::string valueOf(const DesktopSession::Environment& env, std::string_view name) {
  auto it = env.find(name);
  return it == env.end() ? std::string() : it->second;
}

std::string loweredName(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// XDG_CURRENT_DESKTOP is a colon-separated list, most specific first ("ubuntu:GNOME").
bool namesDesktop(const std::string& desktops, std::string_view name) {
  // Whole entries are compared, so "gnome-classic" does not count as "gnome". Only the list is
  // lowered; the name passed in must already be lower case.
  std::stringstream list(loweredName(desktops));
  std::string entry;
  while (std::getline(list, entry, ':'))
    if (entry == name)
      return true;
  return false;
}

// The order decides when several signs are present: KDE, then GNOME, then the wlroots names, and
// SWAYSOCK last.
DesktopSession::Compositor compositorOf(const DesktopSession::Environment& env) {
  const std::string desktops = valueOf(env, "XDG_CURRENT_DESKTOP");
  if (namesDesktop(desktops, "kde") || !valueOf(env, "KDE_FULL_SESSION").empty())
    return DesktopSession::Compositor::kde;
  if (namesDesktop(desktops, "gnome"))
    return DesktopSession::Compositor::gnome;
  // sway sets SWAYSOCK for its programs; the other wlroots compositors name themselves.
  for (std::string_view name : {"sway", "wlroots", "river", "hyprland", "wayfire", "labwc"})
    if (namesDesktop(desktops, name))
      return DesktopSession::Compositor::wlroots;
  if (!valueOf(env, "SWAYSOCK").empty())
    return DesktopSession::Compositor::wlroots;
  return DesktopSession::Compositor::other;
}

} // namespace

DesktopSession DesktopSession::fromEnvironment(const Environment& environment) {
  DesktopSession session;
  session.currentDesktop = valueOf(environment, "XDG_CURRENT_DESKTOP");
  session.waylandDisplay = valueOf(environment, "WAYLAND_DISPLAY");
  session.display = valueOf(environment, "DISPLAY");
  const std::string type = loweredName(valueOf(environment, "XDG_SESSION_TYPE"));
  // A non-empty type decides alone: with "x11" or "tty" the session is not Wayland even if
  // WAYLAND_DISPLAY is set.
  session.wayland = type.empty() ? !session.waylandDisplay.empty() : type == "wayland";
  // Returning here leaves the compositor at x11 and xwayland false, whatever the desktop variables
  // say.
  if (!session.wayland)
    return session;
  session.xwayland = !session.display.empty();
  session.compositor = compositorOf(environment);
  return session;
}

DesktopSession::Environment DesktopSession::processEnvironment() {
  Environment env;
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string_view line(*entry);
    auto eq = line.find('=');
    // "A=b=c" gives the name "A" and the value "b=c". For a repeated name, emplace keeps the first
    // value.
    if (eq != std::string_view::npos)
      env.emplace(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
  }
  return env;
}

DesktopSession DesktopSession::current() {
  return fromEnvironment(processEnvironment());
}

std::string_view DesktopSession::compositorName(Compositor compositor) {
  switch (compositor) {
  case Compositor::x11:
    return "X11";
  case Compositor::wlroots:
    return "sway (wlroots)";
  case Compositor::kde:
    return "KDE Plasma";
  case Compositor::gnome:
    return "GNOME";
  case Compositor::other:
    return "another Wayland compositor";
  }
  // Reached only by a value outside the enumerators.
  return "another Wayland compositor";
}

} // namespace orv
