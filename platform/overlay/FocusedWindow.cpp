/*
 * Reads or sets the X input focus over a connection opened and closed within each call, so nothing
 * is kept between calls.
 */
#include "platform/overlay/FocusedWindow.h"

#include <X11/Xlib.h>

namespace orv {

uint64_t FocusedWindow::current() {
  Display* display = XOpenDisplay(nullptr);
  if (!display)
    return 0;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  XCloseDisplay(display);
  // None is 0 and PointerRoot is 1, neither a real window, so both become 0.
  return focus > PointerRoot ? focus : 0;
}

void FocusedWindow::set(uint64_t window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display || window == 0) {
    if (display)
      XCloseDisplay(display);
    return;
  }
  XSetInputFocus(display, static_cast<Window>(window), RevertToParent, CurrentTime);
  XCloseDisplay(display);
}

} // namespace orv
