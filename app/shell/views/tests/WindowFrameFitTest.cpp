// A window sized to a work area's whole height under a window manager (openbox), as the main
// window is where the screen is shorter than its default (a 2x screen of 1440 pixels is 720
// high): once framed, its frame, title bar included, stays on the screen.
#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include "app/shell/views/WindowFrameFit.h"
#include "app/testkit/XvfbSession.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace orv {
namespace {

// openbox on the test's display while it lives.
class FramingWindowManager {
public:
  FramingWindowManager() {
    char program[] = "openbox";
    char quiet[] = "--sm-disable";
    char* argv[] = {program, quiet, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, program, &actions, nullptr, argv, environ) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~FramingWindowManager() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }

private:
  pid_t pid_ = -1;
};

// A dock along the screen's bottom that keeps `height` pixels for itself, as a tall panel does.
class BottomDock {
public:
  explicit BottomDock(int height) : x_(XOpenDisplay(nullptr)) {
    if (!x_)
      return;
    const int width = DisplayWidth(x_, DefaultScreen(x_)), screen = DisplayHeight(x_, 0);
    window_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, screen - height, width, height, 0,
                                  0, 0x202020);
    Atom dock = XInternAtom(x_, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(x_, window_, XInternAtom(x_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&dock), 1);
    long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
    XChangeProperty(x_, window_, XInternAtom(x_, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(strut), 12);
    XMapWindow(x_, window_);
    XSync(x_, False);
  }
  ~BottomDock() {
    if (x_)
      XCloseDisplay(x_);
  }

private:
  Display* x_;
  Window window_ = 0;
};

TEST(WindowFrameFit, AWindowAsTallAsTheWorkAreaIsFittedOnceFramed) {
  testing::XvfbSession::ensure();
  FramingWindowManager openbox;
  ASSERT_TRUE(openbox.started()) << "openbox is needed";
  BottomDock dock(300); // 1080 - 300: a work area of 780, below the main window's 900
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_TRUE(testing::XvfbSession::waitFor(
      [&] { return screen->availableGeometry().height() == 780; }, 10000))
      << "openbox took no work area from the dock";
  const QRect area = screen->availableGeometry();

  QWidget window;
  WindowFrameFit fit(window);
  window.resize(1440, 900);
  window.show();
  window.setGeometry(240, area.y(), 1440, area.height()); // as the first size does
  fit.arm();
  ASSERT_TRUE(testing::XvfbSession::waitFor(
      [&] {
        return !fit.isArmed() && window.frameGeometry().top() < window.geometry().top() &&
               area.contains(window.frameGeometry());
      },
      10000))
      << "frame " << window.frameGeometry().y() << " + " << window.frameGeometry().height()
      << " in a work area of " << area.height();
  EXPECT_EQ(window.geometry().width(), 1440) << "only what did not fit changes";
  EXPECT_EQ(window.frameGeometry().height(), area.height());
}

} // namespace
} // namespace orv
