/*
 * Picks a screen by falling back from focus to pointer to the first in the list, and holds the
 * geometry helpers.
 */
#include "platform/screens/Screens.h"

namespace orv {

ScreenRect flippedRect(const ScreenRect& rect, double primaryBottom) {
  // Its own inverse: with primaryBottom 1080, y 100 and height 200 give 780, and 780 gives 100
  // again.
  return {rect.x, primaryBottom - (rect.y + rect.height), rect.width, rect.height};
}

double Screens::virtualNotchInset(const ScreenRect& frame, const ScreenRect& visibleFrame) {
  // Tops at 1080 and 1056 give 24.
  const double gap = frame.maxY() - visibleFrame.maxY();
  return gap > 0 ? gap : defaultNotchHeight;
}

std::optional<Screen> Screens::mainScreen() const {
  auto all = screens();
  if (all.empty())
    return std::nullopt;
  return all.front();
}

std::optional<Screen> Screens::screenUnderPointer() const {
  const ScreenPoint p = pointerLocation();
  for (const Screen& screen : screens())
    if (screen.frame.contains(p))
      return screen;
  return std::nullopt;
}

std::optional<Screen> Screens::activeScreen() const {
  if (auto focused = focusedWindowScreen())
    return focused;
  if (auto under = screenUnderPointer())
    return under;
  return mainScreen();
}

} // namespace orv
