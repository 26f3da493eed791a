#pragma once

namespace orv {

// The X11 window with the keyboard focus (on X11, and on XWayland for a Wayland session's X11
// windows), for windows that take a paste only their own way: xterm binds neither Ctrl+V nor
// Ctrl+Shift+V, and pastes PRIMARY, not CLIPBOARD, on Shift+Insert.
class X11FocusPaste {
public:
  virtual ~X11FocusPaste() = default;
  // Whether the X11 window with the keyboard focus is an xterm (class XTerm or UXTerm).
  virtual bool focusIsXterm() = 0;
  // Shift+Insert into the focused window; false when the keys could not be sent.
  virtual bool pressShiftInsert() = 0;
};

} // namespace orv
