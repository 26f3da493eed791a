#include "platform/paste/XTestPasteKeys.h"

#include "base/Log.h"
#include "base/SyntheticKeyEvents.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <string>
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

// The innermost window under the pointer (None when the pointer is over the root alone).
Window deepestUnderPointer(Display* d, Window root) {
  Window found = None;
  for (Window w = root;;) {
    Window top = None, child = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(d, w, &top, &child, &rootX, &rootY, &x, &y, &mask) || child == None)
      return found;
    found = w = child;
  }
}

// The keyboard's layout may have changed since the last chord (setxkbmap, a desktop's layout
// switcher): the server tells every client with a MappingNotify, and Xlib's copy of the keymap is
// only brought up to date by reading them. The connection reads nothing else.
void readMappingChanges(Display* d) {
  XSync(d, False);
  while (XPending(d) > 0) {
    XEvent event;
    XNextEvent(d, &event);
    if (event.type == MappingNotify)
      XRefreshKeyboardMapping(&event.xmapping);
  }
}

// The key that types `sym` in the layout in use now: with two layouts in one keymap (groups,
// switched by a key) the same letter sits on different keys. Where the current group has no
// such key (a Cyrillic layout has no v), the first key that has it in any group, as
// applications look shortcuts up there.
KeyCode keyInCurrentLayout(Display* d, KeySym sym) {
  XkbStateRec state;
  if (XkbGetState(d, XkbUseCoreKbd, &state) == Success && state.group != 0) {
    int first = 0, last = 0;
    XDisplayKeycodes(d, &first, &last);
    for (int code = first; code <= last; ++code)
      if (XkbKeycodeToKeysym(d, KeyCode(code), state.group, 0) == sym)
        return KeyCode(code);
  }
  return XKeysymToKeycode(d, sym);
}

// A window may go away while it is read: X errors are not fatal here, as in the workspace.
int quietErrors(Display*, XErrorEvent*) {
  return 0;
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
  XSetErrorHandler(quietErrors);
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
  if (terminal)
    return pressChord({XK_Control_L, XK_Shift_L, XK_v});
  return pressChord({XK_Control_L, XK_v});
}

bool XTestPasteKeys::pressShiftInsert() {
  return pressChord({XK_Shift_L, XK_Insert});
}

bool XTestPasteKeys::pressChord(const std::vector<unsigned long>& keysyms) {
  std::lock_guard lock(mutex_);
  if (!open())
    return false;
  Display* d = display_;
  readMappingChanges(d);
  std::vector<KeyCode> codes;
  for (unsigned long sym : keysyms) {
    const KeyCode code = keyInCurrentLayout(d, sym);
    if (code == 0)
      return false;
    codes.push_back(code);
  }
  const std::vector<KeyCode> held = heldModifiers(d);
  // Our own keys: the key monitor leaves them out (a held dictation key let go for the chord is
  // not the end of the take being recorded).
  SyntheticKeyEvents& ours = SyntheticKeyEvents::shared();
  for (KeyCode k : held)
    ours.expect(k, false);
  for (KeyCode k : codes)
    ours.expect(k, true);
  for (auto k = codes.rbegin(); k != codes.rend(); ++k)
    ours.expect(*k, false);
  for (KeyCode k : held)
    ours.expect(k, true);
  for (KeyCode k : held)
    XTestFakeKeyEvent(d, k, False, CurrentTime);
  for (KeyCode k : codes)
    XTestFakeKeyEvent(d, k, True, CurrentTime);
  for (auto k = codes.rbegin(); k != codes.rend(); ++k)
    XTestFakeKeyEvent(d, *k, False, CurrentTime);
  for (KeyCode k : held)
    XTestFakeKeyEvent(d, k, True, CurrentTime);
  XSync(d, False);
  return true;
}

bool XTestPasteKeys::focusIsXterm() {
  std::lock_guard lock(mutex_);
  if (!open())
    return false;
  Display* d = display_;
  const Window root = DefaultRootWindow(d);
  Window focus = None;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  if (focus == PointerRoot)
    focus = deepestUnderPointer(d, root);
  for (Window w = focus; w != None && w != root && w != PointerRoot;) {
    XClassHint hint{nullptr, nullptr};
    if (XGetClassHint(d, w, &hint)) {
      const std::string cls = hint.res_class ? hint.res_class : "";
      XFree(hint.res_name);
      XFree(hint.res_class);
      return cls == "XTerm" || cls == "UXTerm";
    }
    Window up = None, top = None, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, w, &top, &up, &children, &count))
      return false;
    if (children)
      XFree(children);
    w = up;
  }
  return false;
}

} // namespace orv
