// A top-level window for the workspace tests:
//   orv_workspace_test_window INSTANCE CLASS TITLE [skip-taskbar | fullscreen]
// Sets WM_CLASS and _NET_WM_PID (and asks to be left off the taskbar), maps the window and waits
// until it is killed.
#include "platform/workspace/tests/support/MappedTestWindow.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 4)
    return 2;
  Display* d = XOpenDisplay(nullptr);
  if (!d)
    return 1;
  const bool skipTaskbar = argc > 4 && std::strcmp(argv[4], "skip-taskbar") == 0;
  const bool fullScreen = argc > 4 && std::strcmp(argv[4], "fullscreen") == 0;
  std::printf("%lu\n",
              orv::testing::mapTestWindow(d, argv[1], argv[2], argv[3], skipTaskbar, fullScreen));
  std::fflush(stdout);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
  }
}
