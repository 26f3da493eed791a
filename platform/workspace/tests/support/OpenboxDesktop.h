#pragma once

// A private desktop for the X11 tests: Xvfb with openbox as its window manager, throwaway HOME and
// XDG folders with a few desktop files, and test windows (orv_workspace_test_window) in child
// processes. Include <gtest/gtest.h> before this header: Xlib's macros clash with it.
#include "base/testing/PrivateBusConfig.h"
#include "base/testing/PrivateXServer.h"
#include "base/tests/BuildFolder.h"
#include "platform/workspace/tests/support/PipeLine.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace orv::testing {

class OpenboxDesktop {
public:
  using Steady = std::chrono::steady_clock;

  struct Window {
    pid_t pid = -1;
    unsigned long window = 0;
  };

  // Starts the desktop and points DISPLAY and the XDG folders at it; an empty text, or what
  // failed. The desktop files name "Google Chrome" (WM_CLASS Google-chrome) and "Acme Notes".
  std::string start() {
    root_ = std::filesystem::temp_directory_path() / ("orv-x11-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "data/applications");
    std::filesystem::create_directories(root_ / "system");
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
      std::filesystem::create_directories(root_ / var);
      std::filesystem::permissions(root_ / var, std::filesystem::perms::owner_all);
      ::setenv(var, (root_ / var).c_str(), 1);
    }
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ::unsetenv("XDG_DATA_DIRS"); // the system's, as an earlier start of this desktop hid them
    ::setenv("LANG", "C", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    std::ofstream(root_ / "data/applications/google-chrome.desktop")
        << "[Desktop Entry]\nType=Application\nName=Google "
           "Chrome\nExec=/usr/bin/google-chrome-stable %U\n"
           "StartupWMClass=Google-chrome\n";
    std::ofstream(root_ / "data/applications/acme-notes.desktop")
        << "[Desktop Entry]\nType=Application\nName=Acme Notes\nExec=acme-notes\n";

    xvfb_ = std::make_unique<PrivateXServer>("640x480x24");
    if (xvfb_->display().empty())
      return "Xvfb did not start";
    ::setenv("DISPLAY", xvfb_->display().c_str(), 1);

    openbox_ = spawnQuiet({"openbox", "--sm-disable"});
    Display* d = XOpenDisplay(nullptr);
    if (!d)
      return "no display";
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
    if (!ready)
      return "openbox did not start";
    // Only now hide the system's desktop files (openbox needs the system's data folders).
    ::setenv("XDG_DATA_DIRS", (root_ / "system").c_str(), 1);
    return {};
  }

  // A private session bus for the programs started from now on (DBUS_SESSION_BUS_ADDRESS): the
  // accessibility bus starts on it on demand, and nothing else installed on the machine does.
  // An empty text, or what failed.
  std::string startSessionBus() {
    const std::string config =
        "--config-file=" + orv::testing::writePrivateBusConfig(root_ / "bus").string();
    // The accessibility bus's launcher finds its settings schemas among the system's data
    // folders, which the desktop hides from the programs it starts.
    const std::string ownData = std::getenv("XDG_DATA_DIRS") ? std::getenv("XDG_DATA_DIRS") : "";
    ::unsetenv("XDG_DATA_DIRS");
    int addressFd = -1;
    bus_ = spawn({"dbus-daemon", config, "--nofork", "--print-address=3"}, &addressFd, 3);
    if (!ownData.empty())
      ::setenv("XDG_DATA_DIRS", ownData.c_str(), 1);
    auto address = readPipeLine(addressFd, std::chrono::seconds(15));
    ::close(addressFd);
    if (!address)
      return "dbus-daemon did not start";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
    return {};
  }

  void stop() {
    closeWindows();
    stopProcess(bus_);
    stopProcess(openbox_);
    xvfb_.reset();
    std::filesystem::remove_all(root_);
  }

  // A test window with this WM_CLASS and title in a process of its own; closed by closeWindows.
  // `extra` is the fixture's optional fourth argument (as "skip-taskbar").
  Window open(const std::string& instance, const std::string& cls,
              const std::string& title = "Test", const std::string& extra = "") {
    std::vector<std::string> args{
        (buildFolder() / "platform/workspace/orv_workspace_test_window").string(), instance, cls,
        title};
    if (!extra.empty())
      args.push_back(extra);
    return openProgram(args);
  }

  // A program that maps a window and prints its id as its first line; closed by closeWindows.
  Window openProgram(std::vector<std::string> args) {
    int out = -1;
    Window w;
    w.pid = spawn(args, &out);
    auto id = readPipeLine(out, std::chrono::seconds(10));
    ::close(out);
    w.window = id ? std::stoul(*id) : 0;
    windows_.push_back(w);
    return w;
  }

  // Ends one window's program now.
  void close(const Window& window) {
    std::erase_if(windows_, [&](const Window& w) { return w.pid == window.pid; });
    stopProcess(window.pid);
  }

  void closeWindows() {
    for (auto& w : windows_)
      stopProcess(w.pid);
    windows_.clear();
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

  // Asks until `inFront` holds: the manager may drop a request that comes too soon after the
  // last one, and the very first window may come before it is ready for it.
  template <class F> static bool activateUntil(unsigned long window, F inFront) {
    return waitFor([&] {
      if (inFront())
        return true;
      activate(window);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      return inFront();
    });
  }

  template <class F>
  static bool waitFor(F condition, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    auto deadline = Steady::now() + timeout;
    while (Steady::now() < deadline) {
      if (condition())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
  }

  static void stopProcess(pid_t pid) {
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

private:
  // Starts a program with its standard output (or another descriptor) on a pipe.
  static pid_t spawn(std::vector<std::string> args, int* readEnd, int childFd = 1) {
    int fds[2];
    if (::pipe(fds) != 0)
      return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (fds[0] != childFd)
      posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], childFd);
    pid_t pid = run(args, actions);
    ::close(fds[1]);
    *readEnd = fds[0];
    return pid;
  }

  // Starts a program with its output going nowhere.
  static pid_t spawnQuiet(std::vector<std::string> args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    return run(args, actions);
  }

  static pid_t run(std::vector<std::string>& args, posix_spawn_file_actions_t& actions) {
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

  std::filesystem::path root_;
  std::unique_ptr<PrivateXServer> xvfb_;
  pid_t openbox_ = -1, bus_ = -1;
  std::vector<Window> windows_;
};

} // namespace orv::testing
