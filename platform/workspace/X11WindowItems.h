#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <vector>

namespace orv {

// The 32-bit items (windows, atoms, cardinals) of window `w`'s property `name` of `type`, at
// most `most` of them; none where the window has no such property or is gone.
std::vector<unsigned long> x11WindowItems(Display* d, Window w, const char* name, Atom type,
                                          long most = 4096);
// The first of them, where there is one.
std::optional<unsigned long> x11WindowItem(Display* d, Window w, const char* name, Atom type);

// The desktop's active window as the window manager keeps it (_NET_ACTIVE_WINDOW); none where
// it names none (no window manager, or the focus on a window X does not know, as a native
// Wayland one).
std::optional<Window> x11ActiveWindow(Display* d);

// The X error handler of the readers of other clients' windows: a window may go away between
// two requests, and such an error must not end the process.
int ignoreX11Errors(Display*, XErrorEvent*);

} // namespace orv
