#pragma once

#include "platform/screens/Screens.h"

namespace orv {

// Screens a test sets: any layout, with or without a notch, and a pointer it moves. setScreens
// announces the change; the others do not.
class ScriptedScreens final : public Screens {
public:
  std::vector<Screen> screens() const override { return screens_; }
  ScreenPoint pointerLocation() const override { return pointer_; }
  std::optional<Screen> focusedWindowScreen() const override;

  void setScreens(std::vector<Screen> screens);
  void setPointer(ScreenPoint p) { pointer_ = p; }
  // The screen (an index into screens()) of the focused window; none: the desktop does not tell.
  void setFocusedScreen(std::optional<size_t> index) { focused_ = index; }

  // A screen of the given size at (x, y) with a 24-point top panel; `notchHeight` 0 gives one
  // without a notch.
  static Screen make(double x, double y, double width, double height, double notchHeight,
                     uint32_t displayID);

private:
  std::vector<Screen> screens_;
  ScreenPoint pointer_;
  std::optional<size_t> focused_;
};

} // namespace orv
