#pragma once

#include "platform/screens/Screen.h"

#include <optional>

namespace orv {

// The notch of a screen and the pill panel hung from it (global bottom-up coordinates).
struct NotchGeometry {
  static constexpr double defaultWidth = 185; // no auxiliary top areas are ever reported

  // Centred at the top of the frame, as high as the top inset; none without a notch.
  static std::optional<ScreenRect> notchRect(const Screen& screen);
  // max(396, notch width + 192) + 68 wide (68 points on the left for the badge), max(156, notch
  // height + 80) high, its top at the notch's top.
  static ScreenRect panelFrame(const ScreenRect& notch);
};

} // namespace orv
