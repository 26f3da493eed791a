/*
 * Asks the X server about the active window over a short-lived connection, which closes on every
 * return path.
 */
#include "platform/workspace/FrontWindowFullScreen.h"

#include "platform/workspace/X11WindowItems.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>

namespace orv {

bool isFrontWindowFullScreen(const char* displayName, int ownProcess,
                             const std::vector<std::pair<int, int>>& screenSizes) {
  std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(displayName), XCloseDisplay);
  if (!display)
    return false;
  Display* d = display.get();
  // A window may go away while it is read; like the workspace, X errors are not fatal here.
  XSetErrorHandler(ignoreX11Errors);
  bool full = false;
  if (const auto active = x11ActiveWindow(d)) {
    const Window w = *active;
    // A window without a process id counts as another program's and is still examined.
    const auto pid = x11WindowItem(d, w, "_NET_WM_PID", XA_CARDINAL);
    const bool own = pid && static_cast<int>(*pid) == ownProcess;
    if (!own) {
      const Atom fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
      for (unsigned long state : x11WindowItems(d, w, "_NET_WM_STATE", XA_ATOM))
        full = full || state == fullscreen;
      XWindowAttributes attributes{};
      if (!full && XGetWindowAttributes(d, w, &attributes)) {
        // Catches windows that fill a screen without the state: 1920 by 1080 counts when that pair
        // is in the list.
        for (auto [width, height] : screenSizes)
          full = full || (attributes.width == width && attributes.height == height);
      }
    }
  }
  // Waits until the server has handled every request, so that pending errors arrive while the
  // connection is still open.
  XSync(d, False);
  return full;
}

} // namespace orv
