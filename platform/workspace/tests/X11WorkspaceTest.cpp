// The X11 workspace under a private Xvfb with openbox and a few test windows.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "platform/workspace/FrontWindowFullScreen.h"
#include "platform/workspace/X11Workspace.h"
#include "platform/workspace/tests/support/OpenboxDesktop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

using namespace orv;
using Clock = std::chrono::steady_clock;
using TestWindow = orv::testing::OpenboxDesktop::Window;

namespace {

// Shares one private desktop among the tests of this suite, since starting Xvfb and openbox is
// slow; each test opens its own windows and connects its own workspace. Windows are told apart by
// process id, which works because every call of open starts a separate process.
class X11WorkspaceTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // start() also points DISPLAY at the private server, which is how connect() without an
    // argument finds it, so it has to run before any test body.
    const std::string failed = desktop_.start();
    ASSERT_TRUE(failed.empty()) << failed;
  }
  static void TearDownTestSuite() { desktop_.stop(); }
  // Closing the windows after each test keeps one test's front window and application list out of
  // the next, although the desktop itself stays up.
  void TearDown() override { desktop_.closeWindows(); }

  TestWindow open(const std::string& instance, const std::string& cls,
                  const std::string& extra = "") {
    TestWindow w = desktop_.open(instance, cls, "Test", extra);
    // A window id of 0 means the program printed no id within its time. EXPECT is used because
    // ASSERT returns without a value and cannot stand in a function that returns one.
    EXPECT_NE(w.window, 0u);
    return w;
  }
  static void activate(unsigned long window) { orv::testing::OpenboxDesktop::activate(window); }
  static bool bringToFront(const Workspace& ws, const TestWindow& w) {
    // Repeats the request until the workspace itself reports the window's process in front, so a
    // true result also means that frontmostApplication has a value.
    return orv::testing::OpenboxDesktop::activateUntil(w.window,
                                                       [&] { return frontIs(ws, w.pid); });
  }
  static bool frontIs(const Workspace& ws, pid_t pid) {
    auto app = ws.frontmostApplication();
    return app && app->processIdentifier == pid;
  }
  template <class F> static bool waitFor(F condition) {
    return orv::testing::OpenboxDesktop::waitFor(condition);
  }

  static inline orv::testing::OpenboxDesktop desktop_;
};

} // namespace

// Covers four mixes of sources. Chrome's name comes from the desktop file whose StartupWMClass
// matches, while its identifier differs from that file's name. Acme Notes has a desktop file
// without StartupWMClass and gets the file's name as identifier. The terminal has no desktop file
// here, so its name is the window class, yet it still has an identifier. Mystery has neither and
// keeps only its class as a name.
TEST_F(X11WorkspaceTest, FrontApplicationIsNamedByTheTablesIdentifierOrItsDesktopId) {
  auto ws = X11Workspace::connect();
  ASSERT_TRUE(ws);
  struct Case {
    std::string instance, cls;
    std::optional<std::string> name, bundle;
  } cases[] = {
      {"google-chrome", "Google-chrome", "Google Chrome", "com.google.Chrome"},
      {"acme-notes", "Acme-notes", "Acme Notes", "acme-notes"},
      {"gnome-terminal-server", "Gnome-terminal", "Gnome-terminal", "com.apple.Terminal"},
      {"mystery", "Mystery", "Mystery", std::nullopt},
  };
  for (const auto& c : cases) {
    auto w = open(c.instance, c.cls);
    // Windows of earlier cases are still open, so each new one must be brought forward explicitly.
    // Stopping here on failure also protects the dereference of app below.
    ASSERT_TRUE(bringToFront(*ws, w)) << c.instance;
    auto app = ws->frontmostApplication();
    EXPECT_EQ(app->localizedName, c.name) << c.instance;
    EXPECT_EQ(app->bundleIdentifier, c.bundle) << c.instance;
  }
}

TEST_F(X11WorkspaceTest, ActivationChangesReachTheObservers) {
  auto ws = X11Workspace::connect();
  ASSERT_TRUE(ws);
  auto chrome = open("google-chrome", "Google-chrome");
  ASSERT_TRUE(bringToFront(*ws, chrome));
  auto notes = open("acme-notes", "Acme-notes");
  // Notes must be in front before observing starts; otherwise activating Chrome below might change
  // nothing and no observer call would follow.
  ASSERT_TRUE(bringToFront(*ws, notes));

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<Workspace::Application>> seen;
  int token = ws->observeActivation([&](const std::optional<Workspace::Application>& app) {
    // The test thread reads seen while the callback may be appending to it, so both sides take the
    // mutex.
    std::lock_guard lock(mutex);
    seen.push_back(app);
    changed.notify_all();
  });
  // The manager may drop a request that comes too soon after the last one; ask until it acts.
  auto activateAndSee = [&](const TestWindow& w) {
    // Each round sends one request and waits up to 300 ms for its effect, for about 10 s in total.
    // The predicate checks for an empty list, then for an empty optional, before it reads the
    // process id.
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      activate(w.window);
      std::unique_lock lock(mutex);
      if (changed.wait_for(lock, std::chrono::milliseconds(300), [&] {
            return !seen.empty() && seen.back() && seen.back()->processIdentifier == w.pid;
          }))
        return true;
    }
    return false;
  };
  ASSERT_TRUE(activateAndSee(chrome));
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(seen.back()->bundleIdentifier, "com.google.Chrome");
  }
  ASSERT_TRUE(activateAndSee(notes));

  // Observing stops before the count is taken, so the count already includes whatever arrived up
  // to then.
  ws->stopObserving(token);
  size_t before;
  {
    std::lock_guard lock(mutex);
    before = seen.size();
  }
  activate(chrome.window);
  // Polling the workspace shows that the front application really changed; only then does an
  // unchanged count prove that the removed observer was left out.
  ASSERT_TRUE(waitFor([&] { return frontIs(*ws, chrome.pid); }));
  std::lock_guard lock(mutex);
  EXPECT_EQ(seen.size(), before);
}

TEST_F(X11WorkspaceTest, NoFrontApplicationWithoutWindowsAndNoDisplayGivesNoWorkspace) {
  auto ws = X11Workspace::connect();
  ASSERT_TRUE(ws);
  // The window manager may need a moment to notice that earlier windows are gone, hence the wait
  // instead of a single check.
  EXPECT_TRUE(waitFor([&] { return !ws->frontmostApplication(); }));
  EXPECT_EQ(X11Workspace::connect(":999"), nullptr);
  // Text starting with a dash could be taken as an option by the opening program, so it must be
  // refused, as must empty text.
  EXPECT_FALSE(ws->openURL("--help"));
  EXPECT_FALSE(ws->openURL(""));
}

TEST_F(X11WorkspaceTest, RunningApplicationsAreOnePerIdentityAndRegularOnTheTaskbar) {
  auto ws = X11Workspace::connect();
  ASSERT_TRUE(ws);
  auto first = open("acme-notes", "Acme-notes");
  ASSERT_TRUE(bringToFront(*ws, first)); // the window manager is managing windows now
  open("acme-notes", "Acme-notes");      // a second window of the same application
  auto hidden = open("helper", "Helper", "skip-taskbar");
  // A window of this process: reported with our process, which callers leave out.
  Display* own = XOpenDisplay(nullptr);
  ASSERT_NE(own, nullptr);
  Window ownWindow = XCreateSimpleWindow(own, DefaultRootWindow(own), 0, 0, 50, 50, 0, 0, 0);
  XClassHint ownHint{const_cast<char*>("orvindle"), const_cast<char*>("Orvindle")};
  XSetClassHint(own, ownWindow, &ownHint);
  // Xlib takes format 32 property data as an array of long, even where long has 64 bits, so the
  // process id is widened first.
  unsigned long ownPid = static_cast<unsigned long>(::getpid());
  XChangeProperty(own, ownWindow, XInternAtom(own, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&ownPid), 1);
  XMapWindow(own, ownWindow);
  XFlush(own);
  // Waits until the window manager lists all four windows, then reads the applications.
  auto clients = [&] {
    Atom type;
    int format;
    // The count starts at zero so that a failed read counts as no windows. The request reads at
    // most 64 entries, far above the four needed.
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    XGetWindowProperty(own, DefaultRootWindow(own), XInternAtom(own, "_NET_CLIENT_LIST", False), 0,
                       64, False, XA_WINDOW, &type, &format, &count, &after, &data);
    if (data)
      XFree(data);
    return count;
  };
  EXPECT_TRUE(waitFor([&] { return clients() >= 4; }));
  // Counters rather than flags, so that an application reported twice fails the test just as a
  // missing one does.
  int notes = 0, hiddenSeen = 0, ownSeen = 0;
  for (const auto& r : ws->runningApplications()) {
    if (r.application.bundleIdentifier == std::optional<std::string>("acme-notes")) {
      ++notes; // whichever of its two windows the manager lists first
      EXPECT_EQ(r.application.localizedName, "Acme Notes");
      EXPECT_EQ(r.activationPolicy, Workspace::ActivationPolicy::regular);
    }
    // The helper has no desktop file, so it is recognised by its process id instead of an
    // identifier.
    if (r.application.processIdentifier == hidden.pid) {
      ++hiddenSeen;
      EXPECT_EQ(r.activationPolicy, Workspace::ActivationPolicy::accessory);
    }
    ownSeen += r.application.processIdentifier == ::getpid();
  }
  EXPECT_EQ(notes, 1);
  EXPECT_EQ(hiddenSeen, 1);
  EXPECT_EQ(ownSeen, 1);
  // Closing the connection makes the server destroy ownWindow, which closeWindows does not know
  // about.
  XCloseDisplay(own);
}

TEST_F(X11WorkspaceTest, AFrontWindowCoveringAScreenIsFullScreen) {
  auto ws = X11Workspace::connect();
  ASSERT_TRUE(ws);
  // Matches the 640x480 screen that the private X server is started with.
  const std::vector<std::pair<int, int>> screen{{640, 480}};
  auto plain = open("acme-notes", "Acme-notes");
  ASSERT_TRUE(bringToFront(*ws, plain));
  // The test window is mapped at 200x100, so it does not cover this screen; the next check adds a
  // 200x100 screen and the answer turns true.
  EXPECT_FALSE(isFrontWindowFullScreen(nullptr, 0, screen));
  // The size of another screen is enough; the window's own process never counts.
  EXPECT_TRUE(isFrontWindowFullScreen(nullptr, 0, {{640, 480}, {200, 100}}));
  EXPECT_FALSE(isFrontWindowFullScreen(nullptr, plain.pid, {{200, 100}}));

  auto full = open("player", "Player", "fullscreen");
  ASSERT_TRUE(bringToFront(*ws, full));
  // The window can be in front before the manager has made it full screen, so the first answer may
  // still be false.
  EXPECT_TRUE(waitFor([&] { return isFrontWindowFullScreen(nullptr, 0, screen); }));
  // With no sizes to compare, the answer cannot come from a match with a screen in the list.
  EXPECT_TRUE(isFrontWindowFullScreen(nullptr, 0, {}));
  EXPECT_FALSE(isFrontWindowFullScreen(":999", 0, screen));
}

// xdg-open runs as a child of its own; a failing exit (no browser) is reported once it ends,
// a successful one is not.
TEST_F(X11WorkspaceTest, AnOpenerThatEndsInFailureIsReported) {
  auto ws = X11Workspace::connect();
  ASSERT_TRUE(ws);
  // mkdtemp writes the final name over the X characters, so this must be a writable array and not
  // a pointer to a literal.
  char folderTemplate[] = "/tmp/orv-xdg-open-XXXXXX";
  ASSERT_NE(::mkdtemp(folderTemplate), nullptr);
  const std::filesystem::path bin = folderTemplate;
  // The folder goes in front of the old PATH so that the scripted xdg-open is found first while sh
  // and other programs stay reachable.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
  struct Case {
    const char* script;
    bool failed;
  };
  for (auto c : {Case{"#!/bin/sh\nexit 3\n", true}, Case{"#!/bin/sh\nexit 0\n", false}}) {
    SCOPED_TRACE(c.script);
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it is run. The second case overwrites the first one's script.
    std::ofstream(bin / "xdg-open") << c.script;
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    std::mutex mutex;
    std::condition_variable changed;
    bool failed = false;
    ASSERT_TRUE(ws->openURLReportingFailure("https://p.example/auth", [&] {
      std::lock_guard lock(mutex);
      failed = true;
      changed.notify_all();
    }));
    // A callback that ran before this lock is not missed, because wait_for tests the flag before
    // sleeping. With exit 3 the wait ends as soon as the failure is reported, within 10 s; with
    // exit 0 it must run out its full second with the flag still false.
    std::unique_lock lock(mutex);
    EXPECT_EQ(
        changed.wait_for(lock, std::chrono::seconds(c.failed ? 10 : 1), [&] { return failed; }),
        c.failed);
  }
  ::setenv("PATH", oldPath.c_str(), 1);
  std::filesystem::remove_all(bin);
}
