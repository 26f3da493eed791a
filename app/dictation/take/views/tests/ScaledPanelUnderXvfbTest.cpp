// The take's review card at the screen scales Linux users set (Qt's scale factors, the X
// resources' Xft.dpi), on a private 2560 x 1440 X server with and without a compositing manager:
// the card is drawn whole where a take puts it at 1x, and its ✓ takes the click while the rest of
// the window lets clicks through. The card runs in a program of its own, since Qt reads the scale
// once, at start.
#include "base/testing/PrivateXServer.h"
#include "base/tests/BuildFolder.h"

#include <gtest/gtest.h> // before Xlib, whose macros clash with it

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orv {
namespace {

using Steady = std::chrono::steady_clock;
constexpr int screenWidth = 2560, screenHeight = 1440;
constexpr unsigned long behindColour = 0x2a7f62;

// The screen behind seen through the window's transparent parts: a compositor may blend in a
// trace of what the window leaves undrawn.
bool isBehind(unsigned long pixel) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((pixel >> shift) & 0xff) - int((behindColour >> shift) & 0xff)) > 8)
      return false;
  return true;
}

bool pollUntil(const std::function<bool()>& done, int ms) {
  const auto deadline = Steady::now() + std::chrono::milliseconds(ms);
  while (Steady::now() < deadline) {
    if (done())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// A program on the private display with a few variables of its own, its output read by line.
class ScaledChild {
public:
  ScaledChild(std::vector<std::string> argv, const std::string& display,
              const std::map<std::string, std::string>& env) {
    int out[2];
    if (::pipe(out) != 0)
      return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::setenv("DISPLAY", display.c_str(), 1);
      ::setenv("QT_QPA_PLATFORM", "xcb", 1);
      for (const char* name :
           {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_SCALE_FACTOR_ROUNDING_POLICY",
            "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"})
        ::unsetenv(name);
      for (const auto& [name, value] : env)
        ::setenv(name.c_str(), value.c_str(), 1);
      std::vector<char*> args;
      for (auto& a : argv)
        args.push_back(a.data());
      args.push_back(nullptr);
      ::execv(args[0], args.data());
      ::_exit(127);
    }
    ::close(out[1]);
    output_ = out[0];
    ::fcntl(output_, F_SETFL, O_NONBLOCK);
  }
  ~ScaledChild() {
    ::close(output_);
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  // The words after `key` on the first line that starts with it, once printed.
  std::string line(const std::string& key) {
    char buffer[512];
    ssize_t n;
    while ((n = ::read(output_, buffer, sizeof buffer)) > 0)
      pending_.append(buffer, size_t(n));
    for (size_t end; (end = pending_.find('\n')) != std::string::npos;) {
      lines_.push_back(pending_.substr(0, end));
      pending_.erase(0, end + 1);
    }
    for (const std::string& l : lines_)
      if (l == key || l.rfind(key + " ", 0) == 0)
        return l == key ? key : l.substr(key.size() + 1);
    return "";
  }
  bool printed(const std::string& key, int ms) {
    return pollUntil([&] { return !line(key).empty(); }, ms);
  }

private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string pending_;
  std::vector<std::string> lines_;
};

std::vector<double> numbers(const std::string& words) {
  std::istringstream in(words);
  std::vector<double> out;
  for (double v; in >> v;)
    out.push_back(v);
  return out;
}

// The whole screen behind the card, in one colour, keeping the presses that reach it.
class ScreenBehind {
public:
  explicit ScreenBehind(const std::string& display) : x_(XOpenDisplay(display.c_str())) {
    if (!x_)
      return;
    window_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, screenWidth, screenHeight, 0, 0,
                                  behindColour);
    XSetWindowAttributes a;
    a.override_redirect = True;
    XChangeWindowAttributes(x_, window_, CWOverrideRedirect, &a);
    XSelectInput(x_, window_, ButtonPressMask);
    XMapWindow(x_, window_);
    XSync(x_, False);
  }
  ~ScreenBehind() {
    if (x_)
      XCloseDisplay(x_);
  }
  Display* display() const { return x_; }

  // Xft.dpi in the X resources, as a desktop's scaling sets it; 0 removes them.
  void setXftDpi(int dpi) {
    const Window root = DefaultRootWindow(x_);
    if (dpi == 0) {
      XDeleteProperty(x_, root, XA_RESOURCE_MANAGER);
    } else {
      const std::string text = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
      XChangeProperty(x_, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    }
    XSync(x_, False);
  }
  // A window's frame on the screen, in device pixels.
  std::vector<int> frameOf(Window w) {
    XWindowAttributes a;
    Window child;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(x_, w, &a) ||
        !XTranslateCoordinates(x_, w, DefaultRootWindow(x_), 0, 0, &x, &y, &child))
      return {};
    return {x, y, a.width, a.height};
  }
  unsigned long pixel(int x, int y) {
    XImage* image = XGetImage(x_, DefaultRootWindow(x_), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
      return ~0ul;
    const unsigned long p = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return p;
  }
  void click(int x, int y) {
    XTestFakeMotionEvent(x_, -1, x, y, 0);
    XTestFakeButtonEvent(x_, 1, True, 0);
    XTestFakeButtonEvent(x_, 1, False, 0);
    XFlush(x_);
  }
  bool gotPress(int ms) {
    return pollUntil(
        [&] {
          XEvent e;
          return XCheckTypedWindowEvent(x_, window_, ButtonPress, &e) == True;
        },
        ms);
  }

private:
  Display* x_;
  Window window_ = 0;
};

// A compositing manager on the display while it lives.
class Compositor {
public:
  explicit Compositor(const std::string& display) {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      ::execlp("xcompmgr", "xcompmgr", "-d", display.c_str(), nullptr);
      ::_exit(127);
    }
  }
  ~Compositor() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool isRunning(Display* x) {
    return pollUntil(
        [&] { return XGetSelectionOwner(x, XInternAtom(x, "_NET_WM_CM_S0", False)) != None; },
        10000);
  }

private:
  pid_t pid_ = -1;
};

struct ScaleWay {
  const char* what;
  double ratio;
  std::map<std::string, std::string> env;
  int xftDpi = 0;
};

const std::vector<ScaleWay>& scaleWays() {
  static const std::vector<ScaleWay> ways{
      {"unscaled", 1, {}},
      {"QT_SCALE_FACTOR=1.5", 1.5, {{"QT_SCALE_FACTOR", "1.5"}}},
      {"Xft.dpi 192", 2, {}, 192},
      {"QT_SCREEN_SCALE_FACTORS=2", 2, {{"QT_SCREEN_SCALE_FACTORS", "2"}}},
  };
  return ways;
}

// Shows the card scaled the given way and checks what a user sees and clicks.
void checkCard(ScreenBehind& screen, const std::string& display, const ScaleWay& way) {
  SCOPED_TRACE(way.what);
  screen.setXftDpi(way.xftDpi);
  ScaledChild card(
      {(testing::buildFolder() / "app/dictation/take/views/orv_review_card_window").string()},
      display, way.env);
  ASSERT_TRUE(card.printed("ready", 60000)) << "the card did not show";
  ASSERT_EQ(numbers(card.line("ratio")), std::vector<double>{way.ratio});
  const double r = way.ratio;
  const auto frame = numbers(card.line("frame"));
  const auto drawn = numbers(card.line("drawn"));
  const auto confirm = numbers(card.line("confirm"));
  ASSERT_EQ(frame.size(), 4u);
  ASSERT_EQ(drawn.size(), 4u);
  ASSERT_EQ(confirm.size(), 2u);

  // Placed as at 1x: the window where Qt put it, the card in the middle of the screen's width.
  const auto device = screen.frameOf(Window(std::stoul(card.line("window"))));
  ASSERT_EQ(device.size(), 4u);
  EXPECT_NEAR(device[0], frame[0] * r, 1);
  EXPECT_NEAR(device[1], frame[1] * r, 1);
  EXPECT_NEAR(device[2], frame[2] * r, 1);
  const auto at = [&](double x, double y) {
    return std::pair{int(std::lround(device[0] + x * r)), int(std::lround(device[1] + y * r))};
  };
  const double middle = drawn[0] + drawn[2] / 2;
  EXPECT_NEAR(at(middle, 0).first, screenWidth / 2, 2);

  // Whole: the ✓ in the card's far corner is drawn, and so is the card's last line, while the
  // window beside and below the card shows the screen behind (not black, not cut).
  const auto tick = at(confirm[0], confirm[1] + 9); // on the ✓'s disc, below its mark
  const auto lastLine = at(drawn[0] + drawn[2] - 12, drawn[1] + drawn[3] - 12);
  const auto beside = at(drawn[0] + drawn[2] / 2, drawn[1] - 6);
  const bool drawnWhole = pollUntil(
      [&] {
        const unsigned long t = screen.pixel(tick.first, tick.second);
        const unsigned long l = screen.pixel(lastLine.first, lastLine.second);
        return !isBehind(t) && t != 0 && !isBehind(l) && l != 0 &&
               isBehind(screen.pixel(beside.first, beside.second));
      },
      10000);
  EXPECT_TRUE(drawnWhole) << std::hex << "tick " << screen.pixel(tick.first, tick.second)
                          << " corner " << screen.pixel(lastLine.first, lastLine.second)
                          << " beside " << screen.pixel(beside.first, beside.second);

  // The ✓ takes the click; the window around the card passes it on.
  const auto centre = at(confirm[0], confirm[1]);
  screen.click(centre.first, centre.second);
  EXPECT_TRUE(card.printed("confirmed", 10000)) << "the ✓ took no click";
  EXPECT_FALSE(screen.gotPress(200));
  screen.click(beside.first, beside.second);
  EXPECT_TRUE(screen.gotPress(10000)) << "the window around the card kept the click";
}

TEST(ScaledPanelUnderXvfb, TheCardIsWholeAndTakesItsClicksAtEachScaleWithoutACompositor) {
  testing::PrivateXServer server(std::to_string(screenWidth) + "x" + std::to_string(screenHeight) +
                                 "x24");
  ASSERT_FALSE(server.display().empty());
  ScreenBehind screen(server.display());
  ASSERT_NE(screen.display(), nullptr);
  for (const ScaleWay& way : scaleWays())
    checkCard(screen, server.display(), way);
}

TEST(ScaledPanelUnderXvfb, TheCardIsWholeAndTakesItsClicksAtEachScaleWithACompositor) {
  testing::PrivateXServer server(std::to_string(screenWidth) + "x" + std::to_string(screenHeight) +
                                 "x24");
  ASSERT_FALSE(server.display().empty());
  ScreenBehind screen(server.display());
  ASSERT_NE(screen.display(), nullptr);
  Compositor compositor(server.display());
  ASSERT_TRUE(compositor.isRunning(screen.display())) << "xcompmgr did not start";
  for (const ScaleWay& way : scaleWays())
    checkCard(screen, server.display(), way);
}

} // namespace
} // namespace orv
