#include "app/shell/DesktopWindowSizing.h"

#include <algorithm>
#include <cmath>

namespace orv {

WindowRect DesktopWindowSizing::frame(const WindowRect& v) {
  // std::round rounds halves away from zero.
  double w = std::round(std::min(0.94 * v.width, std::max(defaultWidth, 0.6 * v.width)));
  double h = std::round(std::min(v.height, std::max(defaultHeight, 0.6 * v.height)));
  double midX = v.x + v.width / 2, midY = v.y + v.height / 2;
  return WindowRect{std::round(midX - w / 2), std::round(midY - h / 2), w, h};
}

WindowRect DesktopWindowSizing::fitted(const WindowRect& f, const WindowRect& v) {
  WindowRect r = f;
  r.width = std::min(f.width, v.width);
  r.height = std::min(f.height, v.height);
  r.x = std::clamp(f.x, v.x, v.x + v.width - r.width);
  r.y = std::clamp(f.y, v.y, v.y + v.height - r.height);
  return r;
}

} // namespace orv
