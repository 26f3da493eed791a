// The application as the user runs it on a private X server: closing its window leaves it
// running, starting it again brings the window back and ends the second start, and a probe
// still runs beside it.
#include "AppProcess.h"
#include "app/testkit/XvfbSession.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

namespace fs = std::filesystem;
using orv::testing::AppProcess;
using orv::testing::XvfbSession;
using namespace std::chrono_literals;

// The top-level windows of the private X server, as a window manager sees them.
class XWindows {
public:
  XWindows() : display_(XOpenDisplay(nullptr)) {}
  ~XWindows() {
    if (display_)
      XCloseDisplay(display_);
  }
  bool connected() const { return display_ != nullptr; }

  // The top-level window named `name` that process `pid` made, or 0.
  Window find(pid_t pid, const std::string& name) {
    Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display_, root, &root, &parent, &children, &count))
      return 0;
    for (unsigned i = 0; i < count && !found; ++i)
      if (pidOf(children[i]) == pid && nameOf(children[i]) == name)
        found = children[i];
    if (children)
      XFree(children);
    return found;
  }

  bool isViewable(Window w) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display_, w, &attributes) && attributes.map_state == IsViewable;
  }

  // What a window manager sends when the user clicks the window's close button.
  void askToClose(Window w) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, w, False, NoEventMask, &event);
    XFlush(display_);
  }

private:
  long pidOf(Window w) {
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
  std::string nameOf(Window w) {
    char* name = nullptr;
    std::string text;
    if (XFetchName(display_, w, &name) && name)
      text = name;
    if (name)
      XFree(name);
    return text;
  }

  Display* display_;
};

// Keeps reading the application's output (so that it never blocks on a full pipe) until `done`
// holds or `limit` passes.
bool waitFor(AppProcess& app, const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    app.readUntil("\x01", 100ms);
  }
  return true;
}

bool stillRuns(pid_t pid) {
  return ::waitpid(pid, nullptr, WNOHANG) == 0;
}

class AppInstanceTest : public ::testing::Test {
protected:
  void SetUp() override {
    XvfbSession::ensure();
    // Short: the runtime folder holds a socket, whose path has room for 107 bytes.
    home = XvfbSession::home() / "instance";
    fs::remove_all(home);
    fs::create_directories(home / "XDG_RUNTIME_DIR");
    fs::permissions(home / "XDG_RUNTIME_DIR", fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(home); }

  std::map<std::string, std::string> onTheDisplay() const {
    return {{"DISPLAY", std::getenv("DISPLAY")}, {"QT_QPA_PLATFORM", "xcb"}};
  }

  fs::path home;
};

TEST_F(AppInstanceTest, ClosingTheWindowKeepsItRunningAndASecondStartShowsItAgain) {
  XWindows x;
  ASSERT_TRUE(x.connected());
  AppProcess app(home, {}, onTheDisplay());
  ASSERT_GT(app.pid, 0);
  Window window = 0;
  ASSERT_TRUE(waitFor(
      app, [&] { return (window = x.find(app.pid, "Orvindle")) && x.isViewable(window); }, 60s))
      << app.output;

  // The close button: the window goes, the application and its keys stay.
  x.askToClose(window);
  ASSERT_TRUE(waitFor(
      app, [&] { return !x.isViewable(window); }, 10s))
      << app.output;
  waitFor(
      app, [] { return false; }, 2s);
  ASSERT_TRUE(stillRuns(app.pid)) << "closing the window ended the application\n" << app.output;
  EXPECT_EQ(app.output.find("[App] Terminating"), std::string::npos) << app.output;

  // A probe runs beside it, on its own.
  {
    AppProcess probe(home, {"--trace-log"}, onTheDisplay());
    EXPECT_EQ(probe.finish(60s), 0) << probe.output;
    EXPECT_EQ(probe.output.find("already runs"), std::string::npos) << probe.output;
  }
  EXPECT_FALSE(x.isViewable(window));

  // Starting it again: the running one shows its window and the new start ends.
  {
    AppProcess again(home, {}, onTheDisplay());
    const pid_t second = again.pid;
    ASSERT_GT(second, 0);
    EXPECT_EQ(again.finish(30s), 0) << again.output;
    EXPECT_NE(again.output.find("already runs"), std::string::npos) << again.output;
    EXPECT_EQ(x.find(second, "Orvindle"), 0ul) << "the second start opened a window";
  }
  EXPECT_TRUE(waitFor(
      app, [&] { return (window = x.find(app.pid, "Orvindle")) && x.isViewable(window); }, 10s))
      << app.output;
  EXPECT_TRUE(stillRuns(app.pid));

  // Quitting as the session's end does: a clean exit, and the socket is free for the next one.
  ::kill(app.pid, SIGTERM);
  EXPECT_EQ(app.finish(30s), 0) << app.output;
  AppProcess next(home, {}, onTheDisplay());
  Window nextWindow = 0;
  EXPECT_TRUE(waitFor(
      next, [&] { return (nextWindow = x.find(next.pid, "Orvindle")) && x.isViewable(nextWindow); },
      60s))
      << next.output;
  ::kill(next.pid, SIGTERM);
  EXPECT_EQ(next.finish(30s), 0) << next.output;
}

} // namespace
