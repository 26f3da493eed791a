#pragma once

// Include after gtest: Xlib's macros clash with it.
#include "app/testkit/XvfbSession.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace orv::testing {

// A window filling the private X server's 1920 x 1080 screen behind the windows under test,
// holding the input focus, on a display connection of its own; it keeps the presses and keys
// that reach it. Pointer and keys are sent with XTest.
class XWindowBehind {
public:
  explicit XWindowBehind(unsigned long background = 0) : x_(XOpenDisplay(nullptr)) {
    if (!x_)
      return;
    window_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 1920, 1080, 0, 0, background);
    XSelectInput(x_, window_, ButtonPressMask | KeyPressMask);
    XMapWindow(x_, window_);
    XSync(x_, False);
    XSetInputFocus(x_, window_, RevertToParent, CurrentTime);
    XSync(x_, False);
  }
  ~XWindowBehind() {
    if (!x_)
      return;
    XDestroyWindow(x_, window_);
    XCloseDisplay(x_);
  }
  XWindowBehind(const XWindowBehind&) = delete;
  XWindowBehind& operator=(const XWindowBehind&) = delete;

  Display* display() const { return x_; }
  Window window() const { return window_; }

  Window focus() const {
    Window w;
    int revert;
    XGetInputFocus(x_, &w, &revert);
    return w;
  }
  bool isViewable(Window w) const {
    XWindowAttributes a;
    return XGetWindowAttributes(x_, w, &a) && a.map_state == IsViewable;
  }
  void click(int x, int y) const {
    XTestFakeMotionEvent(x_, -1, x, y, 0);
    XTestFakeButtonEvent(x_, 1, True, 0);
    XTestFakeButtonEvent(x_, 1, False, 0);
    XFlush(x_);
  }
  // Whether an event of `type` (ButtonPress, KeyPress) reached the window within `ms`.
  bool got(int type, int ms = 3000) const {
    return XvfbSession::waitFor(
        [&] {
          XEvent e;
          return XCheckTypedWindowEvent(x_, window_, type, &e) == True;
        },
        ms);
  }

private:
  Display* x_;
  Window window_ = 0;
};

} // namespace orv::testing
