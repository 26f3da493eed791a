#pragma once

// A top-level window of the X11 tests' programs, named as an application's window would be.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

namespace orv::testing {

// Creates and maps a window with this WM_CLASS, title and _NET_WM_PID (this process), asking to
// be left off the taskbar when `skipTaskbar` and to fill the screen when `fullScreen`; its id.
inline ::Window mapTestWindow(Display* d, const char* instance, const char* cls, const char* title,
                              bool skipTaskbar = false, bool fullScreen = false) {
  ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 10, 10, 200, 100, 0, 0, 0xffffff);
  XClassHint hint{const_cast<char*>(instance), const_cast<char*>(cls)};
  XSetClassHint(d, w, &hint);
  XStoreName(d, w, title);
  unsigned long pid = static_cast<unsigned long>(getpid());
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  if (skipTaskbar) {
    Atom skip = XInternAtom(d, "_NET_WM_STATE_SKIP_TASKBAR", False);
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&skip), 1);
  }
  if (fullScreen) {
    Atom full = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&full), 1);
  }
  XSelectInput(d, w, StructureNotifyMask);
  XMapWindow(d, w);
  XFlush(d);
  return w;
}

} // namespace orv::testing
