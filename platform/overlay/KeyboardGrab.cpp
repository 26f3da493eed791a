/*
 * Takes the keyboard on an X connection of its own and turns key presses into the panel's key
 * codes. grab() stores the handler and marks the grab active, dispatch() drains the connection and
 * calls the handler, and release() undoes grab(). Without a display grab() fails and fd() is -1.
 */
#include "platform/overlay/KeyboardGrab.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace orv {
namespace {

Display* grabDisplay(void* d) {
  return static_cast<Display*>(d);
}

} // namespace

KeyboardGrab::KeyboardGrab() : display_(XOpenDisplay(nullptr)) {}

KeyboardGrab::~KeyboardGrab() {
  release();
  if (display_)
    XCloseDisplay(grabDisplay(display_));
}

std::optional<uint16_t> KeyboardGrab::keyCode(unsigned long keysym) {
  switch (keysym) {
  case XK_Return:
    return 36;
  case XK_KP_Enter:
    return 76;
  case XK_Escape:
    return 53;
  case XK_Left:
    return 123;
  case XK_Right:
    return 124;
  case XK_z:
  case XK_Z:
    return 6;
  case XK_t:
  case XK_T:
    return 17;
  default:
    return std::nullopt;
  }
}

bool KeyboardGrab::grab(uint64_t window, KeyDown onKeyDown) {
  if (!display_)
    return false;
  // An earlier grab goes first, so a refused request leaves no grab and no handler behind.
  release();
  const int status = XGrabKeyboard(grabDisplay(display_), Window(window), False, GrabModeAsync,
                                   GrabModeAsync, CurrentTime);
  XFlush(grabDisplay(display_));
  if (status != GrabSuccess)
    return false;
  active_ = true;
  onKeyDown_ = std::move(onKeyDown);
  return true;
}

void KeyboardGrab::release() {
  if (!active_)
    return;
  active_ = false;
  onKeyDown_ = nullptr;
  XUngrabKeyboard(grabDisplay(display_), CurrentTime);
  XFlush(grabDisplay(display_));
}

int KeyboardGrab::fd() const {
  return display_ ? ConnectionNumber(grabDisplay(display_)) : -1;
}

void KeyboardGrab::dispatch() {
  if (!display_)
    return;
  while (XPending(grabDisplay(display_)) > 0) {
    XEvent event;
    XNextEvent(grabDisplay(display_), &event);
    // Presses still queued after a release are read and dropped.
    if (event.type != KeyPress || !active_)
      continue;
    // Group 0, level 0 is the unshifted symbol, so on a usual Latin layout Shift+Z looks up as z
    // and gives 6.
    const KeySym sym = XkbKeycodeToKeysym(grabDisplay(display_), KeyCode(event.xkey.keycode), 0, 0);
    if (auto code = keyCode(sym); code && onKeyDown_) {
      auto handler = onKeyDown_; // the handler may release the grab
      handler(*code);
    }
  }
}

} // namespace orv
