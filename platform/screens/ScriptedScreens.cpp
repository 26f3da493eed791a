/*
 * Serves the layout and focus a test has set, for use where real displays would be read.
 */
#include "platform/screens/ScriptedScreens.h"

namespace orv {

void ScriptedScreens::setScreens(std::vector<Screen> screens) {
  screens_ = std::move(screens);
  changed.notify();
}

std::optional<Screen> ScriptedScreens::focusedWindowScreen() const {
  // The index may outlast a shorter list; it then gives none.
  if (focused_ && *focused_ < screens_.size())
    return screens_[*focused_];
  return std::nullopt;
}

Screen ScriptedScreens::make(double x, double y, double width, double height, double notchHeight,
                             uint32_t displayID) {
  constexpr double topPanel = 24;
  Screen s;
  s.frame = {x, y, width, height};
  // y grows upwards, so a lower height trims the top: 1080 leaves 1056.
  s.visibleFrame = {x, y, width, height - topPanel};
  s.topSafeAreaInset = notchHeight;
  s.displayID = displayID;
  return s;
}

} // namespace orv
