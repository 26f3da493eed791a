/*
 * Derives the notch and the frame of its pill panel from a screen's frame and top inset.
 */
#include "app/dictation/take/NotchGeometry.h"

#include <algorithm>

namespace orv {

std::optional<ScreenRect> NotchGeometry::notchRect(const Screen& screen) {
  const double height = screen.topSafeAreaInset;
  // Written this way round so that a NaN inset also means no notch.
  if (!(height > 0))
    return std::nullopt;
  const ScreenRect& f = screen.frame;
  return ScreenRect{f.midX() - defaultWidth * 0.5, f.maxY() - height, defaultWidth, height};
}

ScreenRect NotchGeometry::panelFrame(const ScreenRect& notch) {
  // A notch 185 wide gives 377, so the band stays 396 and the panel is 464 wide. The extra 68 goes
  // on the left, which keeps the band centred on the notch.
  const double band = std::max(396.0, notch.width + 192);
  const double height = std::max(156.0, notch.height + 80);
  return {notch.midX() - band * 0.5 - 68, notch.maxY() - height, band + 68, height};
}

} // namespace orv
