#include "platform/paste/XTestPasteKeys.h"

#include "base/testing/PrivateXServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

// Last: its macros (None, Bool) clash with the test library's names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

extern char** environ;

namespace orv {
namespace {

// The focused window of another client, reading the keys it gets in the layout in use.
class FocusedKeyWindow {
public:
  explicit FocusedKeyWindow(const std::string& display) : x_(XOpenDisplay(display.c_str())) {
    if (!x_)
      return;
    window_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 200, 200, 0, 0, 0);
    XSelectInput(x_, window_, KeyPressMask);
    XMapWindow(x_, window_);
    XSync(x_, False);
    XSetInputFocus(x_, window_, RevertToParent, CurrentTime);
    XSync(x_, False);
  }
  ~FocusedKeyWindow() {
    if (x_)
      XCloseDisplay(x_);
  }
  bool connected() const { return x_ != nullptr; }

  // The first key other than a modifier pressed from now on, as the window reads it ("v"), with
  // "Ctrl+" before it when Control was down; empty when none comes in five seconds.
  std::string nextPress() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < giveUp) {
      while (XPending(x_) > 0) {
        XEvent event;
        XNextEvent(x_, &event);
        if (event.type == MappingNotify)
          XRefreshKeyboardMapping(&event.xmapping);
        if (event.type != KeyPress)
          continue;
        char text[8];
        KeySym sym = NoSymbol;
        XLookupString(&event.xkey, text, sizeof text, &sym, nullptr);
        if (IsModifierKey(sym))
          continue;
        const char* name = XKeysymToString(sym);
        return std::string(event.xkey.state & ControlMask ? "Ctrl+" : "") + (name ? name : "?");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return "";
  }

private:
  Display* x_;
  Window window_ = 0;
};

// Runs setxkbmap on `display` with `args`; whether it succeeded.
bool setLayout(const std::string& display, std::vector<std::string> args) {
  args.insert(args.begin(), {"setxkbmap", "-display", display});
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "setxkbmap", nullptr, nullptr, argv.data(), environ) != 0)
    return false;
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Locks the keyboard to layout `group` of a keymap with several (as a layout switch key does).
void lockGroup(const std::string& display, unsigned group) {
  Display* x = XOpenDisplay(display.c_str());
  ASSERT_NE(x, nullptr);
  XkbLockGroup(x, XkbUseCoreKbd, group);
  XSync(x, False);
  XCloseDisplay(x);
}

struct LayoutSwitch {
  const char* what;
  std::vector<std::string> setxkbmap; // empty: keep the keymap
  unsigned group = 0;
};

// One connection for the run, as the application keeps it: each paste after a switch presses
// the key that is V then, not the one that was V at the first paste.
TEST(XTestPasteKeys, ThePasteKeyFollowsTheLayoutSwitchedWhileRunning) {
  testing::PrivateXServer server("640x480x24");
  ASSERT_FALSE(server.display().empty());
  FocusedKeyWindow field(server.display());
  ASSERT_TRUE(field.connected());
  XTestPasteKeys keys(server.display().c_str());

  const std::vector<LayoutSwitch> switches{
      {"us at the first paste", {"us"}},
      {"us to dvorak", {"us", "dvorak"}},
      {"dvorak to de", {"de"}},
      {"de back to us", {"us"}},
      {"us and dvorak in one keymap, the second chosen", {"us,us", ",dvorak"}, 1},
      {"back to the first of the two", {}, 0},
  };
  for (const LayoutSwitch& s : switches) {
    SCOPED_TRACE(s.what);
    if (!s.setxkbmap.empty())
      ASSERT_TRUE(setLayout(server.display(), s.setxkbmap));
    lockGroup(server.display(), s.group);
    ASSERT_TRUE(keys.postPaste(false));
    EXPECT_EQ(field.nextPress(), "Ctrl+v");
    ASSERT_TRUE(keys.pressShiftInsert());
    EXPECT_EQ(field.nextPress(), "Insert");
  }
}

} // namespace
} // namespace orv
