/*
 * Uses plain Xlib to map a small window with a chosen class and to write its id into the root
 * window's _NET_ACTIVE_WINDOW property.
 */
#include "ActiveTestWindow.h"

// Xlib's macros (None, Bool...) stay out of the Qt and GoogleTest sources.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace orv::testing {

void showActiveTestWindow(const char* instance, const char* className) {
  // Shared by all calls and not closed here, since closing the connection would destroy its
  // windows.
  static Display* display = XOpenDisplay(nullptr);
  if (!display)
    return;
  Window root = DefaultRootWindow(display);
  Window window = XCreateSimpleWindow(display, root, 0, 0, 100, 100, 0, 0, 0);
  XClassHint hint{const_cast<char*>(instance), const_cast<char*>(className)};
  XSetClassHint(display, window, &hint);
  XMapWindow(display, window);
  XChangeProperty(display, root, XInternAtom(display, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&window), 1);
  // Waits until the server has processed the requests.
  XSync(display, False);
}

} // namespace orv::testing
