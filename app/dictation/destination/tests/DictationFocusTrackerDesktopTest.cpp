// The focus tracker on a real X11 desktop (Xvfb with openbox): windows of two other processes and
// one of this process are brought to the front as a pager would.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "app/dictation/destination/DictationFocusTracker.h"
#include "base/ManualClock.h"
#include "platform/workspace/X11Workspace.h"
#include "platform/workspace/tests/support/OpenboxDesktop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>

namespace orv {
namespace {

using Desktop = testing::OpenboxDesktop;

// A mapped top-level window of this process, as one of our own panels would be.
struct OwnWindow {
  OwnWindow() : display(XOpenDisplay(nullptr)) {
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 20, 20, 120, 80, 0, 0, 0);
    char instance[] = "orvindle", cls[] = "Orvindle";
    XClassHint hint{instance, cls};
    XSetClassHint(display, window, &hint);
    unsigned long pid = static_cast<unsigned long>(::getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
    XMapWindow(display, window);
    XFlush(display);
  }
  ~OwnWindow() {
    XDestroyWindow(display, window);
    XCloseDisplay(display);
  }
  Display* display;
  ::Window window;
};

TEST(DictationFocusTrackerDesktopTest, ActivationsReachTheTrackerInOrderAndOurOwnWindowIsIgnored) {
  Desktop desktop;
  const std::string failed = desktop.start();
  ASSERT_TRUE(failed.empty()) << failed;
  struct StopDesktop {
    Desktop& desktop;
    ~StopDesktop() { desktop.stop(); }
  } stopDesktop{desktop};
  auto workspace = X11Workspace::connect();
  ASSERT_TRUE(workspace);
  auto inFront = [&](int pid) {
    auto app = workspace->frontmostApplication();
    return app && app->processIdentifier == pid;
  };
  const Desktop::Window chrome = desktop.open("google-chrome", "Google-chrome");
  const Desktop::Window notes = desktop.open("acme-notes", "Acme-notes");
  ASSERT_TRUE(Desktop::activateUntil(notes.window, [&] { return inFront(notes.pid); }));

  ManualClock main;
  std::vector<int> lookups;
  DictationFocusTracker tracker(
      {*workspace, main,
       [&](int pid, std::function<void(std::optional<std::string>)> done) {
         lookups.push_back(pid);
         done(std::nullopt);
       },
       nullptr});
  std::vector<std::string> changes;
  tracker.start([&](const std::optional<NoteSourceContext>& s) {
    changes.push_back(s ? s->appName + " [" + s->bundleIdentifier.value_or("-") + "]" : "none");
  });
  // Registered after the tracker's: once this one has seen a window, so has the tracker's.
  std::atomic<int> lastSeen{0};
  const int token =
      workspace->observeActivation([&](const std::optional<Workspace::Application>& app) {
        lastSeen = app ? app->processIdentifier : 0;
      });
  auto bringForward = [&](unsigned long window, int pid) {
    const bool seen = Desktop::activateUntil(window, [&] { return lastSeen == pid; });
    main.runPending();
    return seen;
  };

  ASSERT_TRUE(bringForward(chrome.window, chrome.pid));
  OwnWindow own;
  ASSERT_TRUE(bringForward(own.window, int(::getpid())));
  ASSERT_TRUE(bringForward(notes.window, notes.pid));
  workspace->stopObserving(token);
  tracker.stop();

  EXPECT_EQ(changes, (std::vector<std::string>{"Acme Notes [acme-notes]",
                                               "Google Chrome [com.google.Chrome]",
                                               "Acme Notes [acme-notes]"}));
  EXPECT_EQ(lookups, std::vector<int>{chrome.pid}); // the browser's host, asked while in front
  ASSERT_EQ(tracker.visited().size(), 2u);
  EXPECT_EQ(tracker.visited()[1].appName, "Google Chrome");
  EXPECT_EQ(tracker.current()->appName, "Acme Notes");
}

} // namespace
} // namespace orv
