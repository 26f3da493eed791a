// The X11 workspace under a private Xvfb with openbox and a few test windows.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "base/tests/BuildFolder.h"
#include "platform/workspace/X11Workspace.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace orv;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Reads one line from a child's pipe, waiting at most `timeout`.
std::optional<std::string> readLine(int fd, std::chrono::milliseconds timeout) {
  std::string line;
  auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (::poll(&p, 1, int(std::max<long>(1, left))) <= 0)
      continue;
    char c;
    if (::read(fd, &c, 1) != 1)
      return std::nullopt;
    if (c == '\n')
      return line;
    line += c;
  }
  return std::nullopt;
}

// Starts a program with its standard output (or another descriptor) on a pipe.
pid_t spawn(std::vector<std::string> args, int* readEnd, int childFd = 1) {
  int fds[2];
  if (::pipe(fds) != 0)
    return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (fds[0] != childFd)
    posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_adddup2(&actions, fds[1], childFd);
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  *readEnd = fds[0];
  return pid;
}

// Starts a program with its output going nowhere.
pid_t spawnQuiet(std::vector<std::string> args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void stop(pid_t pid) {
  if (pid <= 0)
    return;
  ::kill(pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid)
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

template <class F>
bool waitFor(F condition, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    if (condition())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

struct TestWindow {
  pid_t pid = -1;
  unsigned long window = 0;
};

class X11WorkspaceTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    root_ = fs::temp_directory_path() / ("orv-x11-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "data/applications");
    fs::create_directories(root_ / "system");
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
      fs::create_directories(root_ / var);
      fs::permissions(root_ / var, fs::perms::owner_all);
      ::setenv(var, (root_ / var).c_str(), 1);
    }
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ::setenv("LANG", "C", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    std::ofstream(root_ / "data/applications/google-chrome.desktop")
        << "[Desktop Entry]\nType=Application\nName=Google "
           "Chrome\nExec=/usr/bin/google-chrome-stable %U\n"
           "StartupWMClass=Google-chrome\n";
    std::ofstream(root_ / "data/applications/acme-notes.desktop")
        << "[Desktop Entry]\nType=Application\nName=Acme Notes\nExec=acme-notes\n";

    int displayFd = -1;
    xvfb_ = spawn(
        {"Xvfb", "-displayfd", "3", "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset"},
        &displayFd, 3);
    auto number = readLine(displayFd, std::chrono::seconds(15));
    ::close(displayFd);
    ASSERT_TRUE(number) << "Xvfb did not start";
    ::setenv("DISPLAY", (":" + *number).c_str(), 1);

    openbox_ = spawnQuiet({"openbox", "--sm-disable"});
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    bool ready = waitFor([&] {
      Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), type;
      int format;
      unsigned long count = 0, after;
      unsigned char* data = nullptr;
      XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                         &count, &after, &data);
      if (data)
        XFree(data);
      return count == 1;
    });
    XCloseDisplay(d);
    ASSERT_TRUE(ready) << "openbox did not start";
    // Only now hide the system's desktop files (openbox needs the system's data folders).
    ::setenv("XDG_DATA_DIRS", (root_ / "system").c_str(), 1);
  }

  static void TearDownTestSuite() {
    stop(openbox_);
    stop(xvfb_);
    fs::remove_all(root_);
  }

  void TearDown() override {
    for (auto& w : windows_)
      stop(w.pid);
  }

  TestWindow open(const std::string& instance, const std::string& cls,
                  const std::string& extra = "") {
    int out = -1;
    TestWindow w;
    std::vector<std::string> args{
        (orv::testing::buildFolder() / "platform/workspace/orv_workspace_test_window").string(),
        instance, cls, "Test"};
    if (!extra.empty())
      args.push_back(extra);
    w.pid = spawn(args, &out);
    auto id = readLine(out, std::chrono::seconds(10));
    ::close(out);
    EXPECT_TRUE(id);
    w.window = id ? std::stoul(*id) : 0;
    windows_.push_back(w);
    return w;
  }

  // Asks the window manager to activate a window, as a pager would.
  static void activate(unsigned long window) {
    Display* d = XOpenDisplay(nullptr);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
    XCloseDisplay(d);
  }

  // New windows get the focus; the very first one may come before the manager is ready for
  // it, so a pager's request follows until the window is in front.
  static bool bringToFront(const Workspace& ws, const TestWindow& w) {
    return waitFor([&] {
      if (frontIs(ws, w.pid))
        return true;
      activate(w.window);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      return frontIs(ws, w.pid);
    });
  }

  static bool frontIs(const Workspace& ws, pid_t pid) {
    auto app = ws.frontmostApplication();
    return app && app->processIdentifier == pid;
  }

  static inline fs::path root_;
  static inline pid_t xvfb_ = -1, openbox_ = -1;
  std::vector<TestWindow> windows_;
};

} // namespace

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
  ASSERT_TRUE(bringToFront(*ws, notes));

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<Workspace::Application>> seen;
  int token = ws->observeActivation([&](const std::optional<Workspace::Application>& app) {
    std::lock_guard lock(mutex);
    seen.push_back(app);
    changed.notify_all();
  });
  // The manager may drop a request that comes too soon after the last one; ask until it acts.
  auto activateAndSee = [&](const TestWindow& w) {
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

  ws->stopObserving(token);
  size_t before;
  {
    std::lock_guard lock(mutex);
    before = seen.size();
  }
  activate(chrome.window);
  ASSERT_TRUE(waitFor([&] { return frontIs(*ws, chrome.pid); }));
  std::lock_guard lock(mutex);
  EXPECT_EQ(seen.size(), before);
}

TEST_F(X11WorkspaceTest, NoFrontApplicationWithoutWindowsAndNoDisplayGivesNoWorkspace) {
  auto ws = X11Workspace::connect();
  ASSERT_TRUE(ws);
  EXPECT_TRUE(waitFor([&] { return !ws->frontmostApplication(); }));
  EXPECT_EQ(X11Workspace::connect(":999"), nullptr);
  EXPECT_FALSE(ws->openURL("--help"));
  EXPECT_FALSE(ws->openURL(""));
}

TEST_F(X11WorkspaceTest, RunningApplicationsAreOnePerIdentityAndRegularOnTheTaskbar) {
  auto ws = X11Workspace::connect();
  ASSERT_TRUE(ws);
  open("acme-notes", "Acme-notes");
  open("acme-notes", "Acme-notes"); // a second window of the same application
  auto hidden = open("helper", "Helper", "skip-taskbar");
  // A window of this process: reported with our process, which callers leave out.
  Display* own = XOpenDisplay(nullptr);
  ASSERT_NE(own, nullptr);
  Window ownWindow = XCreateSimpleWindow(own, DefaultRootWindow(own), 0, 0, 50, 50, 0, 0, 0);
  XClassHint ownHint{const_cast<char*>("orvindle"), const_cast<char*>("Orvindle")};
  XSetClassHint(own, ownWindow, &ownHint);
  unsigned long ownPid = static_cast<unsigned long>(::getpid());
  XChangeProperty(own, ownWindow, XInternAtom(own, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&ownPid), 1);
  XMapWindow(own, ownWindow);
  XFlush(own);
  // Waits until the window manager lists all four windows, then reads the applications.
  auto clients = [&] {
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    XGetWindowProperty(own, DefaultRootWindow(own), XInternAtom(own, "_NET_CLIENT_LIST", False), 0,
                       64, False, XA_WINDOW, &type, &format, &count, &after, &data);
    if (data)
      XFree(data);
    return count;
  };
  EXPECT_TRUE(waitFor([&] { return clients() >= 4; }));
  int notes = 0, hiddenSeen = 0, ownSeen = 0;
  for (const auto& r : ws->runningApplications()) {
    if (r.application.bundleIdentifier == std::optional<std::string>("acme-notes")) {
      ++notes; // whichever of its two windows the manager lists first
      EXPECT_EQ(r.application.localizedName, "Acme Notes");
      EXPECT_EQ(r.activationPolicy, Workspace::ActivationPolicy::regular);
    }
    if (r.application.processIdentifier == hidden.pid) {
      ++hiddenSeen;
      EXPECT_EQ(r.activationPolicy, Workspace::ActivationPolicy::accessory);
    }
    ownSeen += r.application.processIdentifier == ::getpid();
  }
  EXPECT_EQ(notes, 1);
  EXPECT_EQ(hiddenSeen, 1);
  EXPECT_EQ(ownSeen, 1);
  XCloseDisplay(own);
}
