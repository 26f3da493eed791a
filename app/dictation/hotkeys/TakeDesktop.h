#pragma once

namespace orv {

class Accessibility;
class Pasteboard;
class PasteKeys;
class TakeAlerts;
class X11FocusPaste;

// The desktop side of delivering a take: the clipboard, the accessibility tree, the paste keys
// and the alerts; without any of those four, a take's text is not delivered (it is logged) and
// no note is saved. The X11 focus and PRIMARY selection an xterm pastes from are there only
// with an X11 display.
struct TakeDesktop {
  Pasteboard* pasteboard = nullptr;
  Accessibility* accessibility = nullptr;
  PasteKeys* pasteKeys = nullptr;
  TakeAlerts* takeAlerts = nullptr;
  X11FocusPaste* x11FocusPaste = nullptr;
  Pasteboard* primaryPasteboard = nullptr;

  bool delivers() const { return pasteboard && accessibility && pasteKeys && takeAlerts; }
};

} // namespace orv
