/*
 * Looks keys up over an X connection that lives only for one call of present, so no state is kept
 * between calls.
 */
#include "platform/hotkeys/X11KeyboardKeys.h"

#include <X11/Xlib.h>

namespace orv {

std::vector<std::string> X11KeyboardKeys::present(const std::vector<std::string>& keySyms,
                                                  const std::string& display) {
  std::vector<std::string> found;
  Display* d = XOpenDisplay(display.empty() ? nullptr : display.c_str());
  if (!d)
    return found;
  for (const std::string& name : keySyms) {
    const KeySym sym = XStringToKeysym(name.c_str());
    // An unknown name gives NoSymbol, and a known keysym that no key produces gives keycode 0;
    // both are left out.
    if (sym != NoSymbol && XKeysymToKeycode(d, sym) != 0)
      found.push_back(name);
  }
  XCloseDisplay(d);
  return found;
}

std::string X11KeyboardKeys::name(uint32_t keySym) {
  const char* text = XKeysymToString(static_cast<KeySym>(keySym));
  return text ? std::string(text) : std::string();
}

} // namespace orv
