#include "platform/workspace/FrontWindowFullScreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>
#include <optional>

namespace orv {
namespace {

int quietErrors(Display*, XErrorEvent*) {
  return 0;
}

// The 32-bit items of a window property of `type`.
std::vector<unsigned long> items(Display* d, Window w, const char* name, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> out;
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 64, False, type, &actualType,
                         &format, &count, &after, &data) == Success &&
      data && actualType == type && format == 32) {
    auto* values = reinterpret_cast<unsigned long*>(data);
    out.assign(values, values + count);
  }
  if (data)
    XFree(data);
  return out;
}

} // namespace

bool isFrontWindowFullScreen(const char* displayName, int ownProcess,
                             const std::vector<std::pair<int, int>>& screenSizes) {
  std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(displayName), XCloseDisplay);
  if (!display)
    return false;
  Display* d = display.get();
  // A window may go away while it is read; like the workspace, X errors are not fatal here.
  XSetErrorHandler(quietErrors);
  bool full = false;
  const auto active = items(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  if (!active.empty() && active[0] != None) {
    const Window w = active[0];
    const auto pid = items(d, w, "_NET_WM_PID", XA_CARDINAL);
    const bool own = !pid.empty() && static_cast<int>(pid[0]) == ownProcess;
    if (!own) {
      const Atom fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
      for (unsigned long state : items(d, w, "_NET_WM_STATE", XA_ATOM))
        full = full || state == fullscreen;
      XWindowAttributes attributes{};
      if (!full && XGetWindowAttributes(d, w, &attributes)) {
        for (auto [width, height] : screenSizes)
          full = full || (attributes.width == width && attributes.height == height);
      }
    }
  }
  XSync(d, False);
  return full;
}

} // namespace orv
