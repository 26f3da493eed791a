#pragma once

#include "platform/screens/ScreenRect.h"

#include <vector>

class QWidget;

namespace orv {

// What the application's windows on screen show that a floating card must not cover, in the
// screens' global bottom-up coordinates: in ordinary windows the controls a user presses or
// types into (buttons, fields, pickers, sliders, tab bars), as far as they are in view; of the
// floating panels the clickable card. Windows that are hidden or minimised count for nothing.
struct OwnControlAreas {
  // Every such area except those of `except` (the card's own window).
  static std::vector<ScreenRect> collect(const QWidget* except);
};

} // namespace orv
