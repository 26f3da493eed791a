#pragma once

#include "base/Signal.h"
#include "platform/screens/Screen.h"

#include <optional>
#include <vector>

namespace orv {

// The displays, the pointer and one signal when either list or any geometry changes. Screens
// have no notch on Linux, so the primary screen gets a virtual one: its top inset is the height
// of the desktop's top panel (the visible frame's top below the screen's top), 32 without a
// panel. Main thread only. The X11 implementation reads Qt's screens and RandR; tests use
// ScriptedScreens.
class Screens {
public:
  static constexpr double defaultNotchHeight = 32;

  virtual ~Screens() = default;
  // Every display, the primary (main) one first; empty when there is none.
  virtual std::vector<Screen> screens() const = 0;
  // The pointer in global bottom-up coordinates.
  virtual ScreenPoint pointerLocation() const = 0;

  // The primary screen's notch height from its frame and visible frame (bottom-up): the gap
  // between the two tops, or defaultNotchHeight when there is no top panel.
  static double virtualNotchInset(const ScreenRect& frame, const ScreenRect& visibleFrame);

  // The screen of the window the user is in (the one with the keyboard focus), where the
  // desktop tells it; none where it does not.
  virtual std::optional<Screen> focusedWindowScreen() const { return std::nullopt; }

  std::optional<Screen> mainScreen() const;
  // The screen whose frame holds the pointer, or none.
  std::optional<Screen> screenUnderPointer() const;
  // Where a take and the notices about it go: the focused window's screen where known, else the
  // one under the pointer, else the main one.
  std::optional<Screen> activeScreen() const;

  Signal<> changed;
};

} // namespace orv
