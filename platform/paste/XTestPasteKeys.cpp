#include "platform/paste/XTestPasteKeys.h"

#include "base/Log.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <vector>

namespace orv {
namespace {

// Modifier keys held down right now (Caps Lock and Num Lock are locks, not held keys).
std::vector<KeyCode> heldModifiers(Display* d) {
  std::vector<KeyCode> held;
  char keys[32];
  XQueryKeymap(d, keys);
  XModifierKeymap* map = XGetModifierMapping(d);
  if (!map)
    return held;
  for (int mod = 0; mod < 8; ++mod) {
    if (mod == LockMapIndex)
      continue;
    for (int k = 0; k < map->max_keypermod; ++k) {
      const KeyCode code = map->modifiermap[mod * map->max_keypermod + k];
      if (code != 0 && (keys[code / 8] & (1 << (code % 8))))
        held.push_back(code);
    }
  }
  XFreeModifiermap(map);
  return held;
}

} // namespace

XTestPasteKeys::XTestPasteKeys(const char* displayName)
    : displayName_(displayName ? displayName : "") {}

XTestPasteKeys::~XTestPasteKeys() {
  if (display_)
    XCloseDisplay(display_);
}

bool XTestPasteKeys::open() {
  if (display_)
    return true;
  display_ = XOpenDisplay(displayName_.empty() ? nullptr : displayName_.c_str());
  if (!display_)
    return false;
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
    XCloseDisplay(display_);
    display_ = nullptr;
    return false;
  }
  return true;
}

bool XTestPasteKeys::postPaste(bool terminal) {
  std::lock_guard lock(mutex_);
  if (!open())
    return false;
  Display* d = display_;
  const KeyCode v = XKeysymToKeycode(d, XK_v);
  const KeyCode control = XKeysymToKeycode(d, XK_Control_L);
  const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
  if (v == 0 || control == 0 || (terminal && shift == 0))
    return false;
  const std::vector<KeyCode> held = heldModifiers(d);
  for (KeyCode k : held)
    XTestFakeKeyEvent(d, k, False, CurrentTime);
  XTestFakeKeyEvent(d, control, True, CurrentTime);
  if (terminal)
    XTestFakeKeyEvent(d, shift, True, CurrentTime);
  XTestFakeKeyEvent(d, v, True, CurrentTime);
  XTestFakeKeyEvent(d, v, False, CurrentTime);
  if (terminal)
    XTestFakeKeyEvent(d, shift, False, CurrentTime);
  XTestFakeKeyEvent(d, control, False, CurrentTime);
  for (KeyCode k : held)
    XTestFakeKeyEvent(d, k, True, CurrentTime);
  XSync(d, False);
  return true;
}

} // namespace orv
