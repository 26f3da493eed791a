// A top-level window for the workspace tests:
//   orv_workspace_test_window INSTANCE CLASS TITLE [skip-taskbar]
// Sets WM_CLASS and _NET_WM_PID (and asks to be left off the taskbar), maps the window and waits
// until it is killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 4)
    return 2;
  Display* d = XOpenDisplay(nullptr);
  if (!d)
    return 1;
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 10, 10, 200, 100, 0, 0, 0xffffff);
  XClassHint hint{argv[1], argv[2]};
  XSetClassHint(d, w, &hint);
  XStoreName(d, w, argv[3]);
  unsigned long pid = static_cast<unsigned long>(getpid());
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  if (argc > 4 && std::strcmp(argv[4], "skip-taskbar") == 0) {
    Atom skip = XInternAtom(d, "_NET_WM_STATE_SKIP_TASKBAR", False);
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&skip), 1);
  }
  XSelectInput(d, w, StructureNotifyMask);
  XMapWindow(d, w);
  XFlush(d);
  std::printf("%lu\n", w);
  std::fflush(stdout);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
  }
}
