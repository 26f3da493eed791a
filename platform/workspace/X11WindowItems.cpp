/*
 * Reads window properties made of 32-bit items; an absent property, a wrong type or a failed call
 * all give an empty result.
 */
#include "platform/workspace/X11WindowItems.h"

#include <X11/Xatom.h>

namespace orv {

std::vector<unsigned long> x11WindowItems(Display* d, Window w, const char* name, Atom type,
                                          long most) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> out;
  // Success alone proves little: an absent property also returns it, with type None. `most` counts
  // 32-bit units, so 1 asks for one item.
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, most, False, type, &actualType,
                         &format, &count, &after, &data) == Success &&
      data && actualType == type && format == 32) {
    // Xlib hands 32-bit items over as longs.
    auto* values = reinterpret_cast<unsigned long*>(data);
    out.assign(values, values + count);
  }
  // Xlib may return data that was refused above, so it is freed either way.
  if (data)
    XFree(data);
  return out;
}

std::optional<unsigned long> x11WindowItem(Display* d, Window w, const char* name, Atom type) {
  const auto items = x11WindowItems(d, w, name, type, 1);
  if (items.empty())
    return std::nullopt;
  return items.front();
}

std::optional<Window> x11ActiveWindow(Display* d) {
  const auto active = x11WindowItem(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  // A root window may carry the property with the value None, meaning that no window is active.
  if (!active || *active == None)
    return std::nullopt;
  return Window(*active);
}

// Has the signature XSetErrorHandler takes. Xlib's default handler ends the process on an error,
// such as one for a window that has just vanished; Xlib ignores the value returned here.
int ignoreX11Errors(Display*, XErrorEvent*) {
  return 0;
}

} // namespace orv
