/*
 * Finds and closes another process's windows over an X connection of its own, and waits on such a
 * process without starving it or this one's Qt events. A window is matched by the process id and
 * name read from its properties, and the waiting alternates between the condition, Qt's events and
 * the application's output.
 */
#include "TopLevelWindows.h"

#include <QCoreApplication>

#include <sys/wait.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace orv::testing {

using namespace std::chrono_literals;

TopLevelWindows::TopLevelWindows() : display_(XOpenDisplay(nullptr)) {}

TopLevelWindows::~TopLevelWindows() {
  if (display_)
    XCloseDisplay(display_);
}

TopLevelWindows::Window TopLevelWindows::find(pid_t pid, const std::string& name) {
  ::Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  // Lists the root's direct children only; a window inside another's frame is not found.
  if (!XQueryTree(display_, root, &root, &parent, &children, &count))
    return 0;
  for (unsigned i = 0; i < count && !found; ++i)
    if (pidOf(children[i]) == pid && nameOf(children[i]) == name)
      found = children[i];
  if (children)
    XFree(children);
  return found;
}

bool TopLevelWindows::isViewable(Window w) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display_, w, &attributes) && attributes.map_state == IsViewable;
}

void TopLevelWindows::askToClose(Window w) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = w;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  // The close protocol carries the request's atom first and a time second; the client decides what
  // to do with it.
  event.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, w, False, NoEventMask, &event);
  // XSendEvent only queues the event; without the flush it could stay in this process.
  XFlush(display_);
}

long TopLevelWindows::pidOf(Window w) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(display_, w, XInternAtom(display_, "_NET_WM_PID", False), 0, 1, False,
                         XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
      data && items == 1)
    pid = long(*reinterpret_cast<unsigned long*>(data));
  if (data)
    XFree(data);
  return pid;
}

std::string TopLevelWindows::nameOf(Window w) {
  char* name = nullptr;
  std::string text;
  if (XFetchName(display_, w, &name) && name)
    text = name;
  if (name)
    XFree(name);
  return text;
}

bool waitFor(AppProcess& app, const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The awaited byte is not one that ordinary text holds, so this reads whatever comes for up to
    // 50 ms.
    app.readUntil("\x01", 50ms);
  }
  return true;
}

bool stillRuns(pid_t pid) {
  // Works for a child of this process only: 0 means it has not ended. An ended one is reaped here,
  // and later calls get -1, which is false as well.
  return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0;
}

} // namespace orv::testing
