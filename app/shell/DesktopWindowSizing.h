#pragma once

namespace orv {

struct WindowRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool operator==(const WindowRect&) const = default;
};

// The first size of the application window: a generous share of the screen's visible area
// (less panels and docks), never above 94 % of its width nor above its height, centred.
struct DesktopWindowSizing {
  static constexpr double defaultWidth = 1440;
  static constexpr double defaultHeight = 900;
  static constexpr double minimumWidth = 640;
  static constexpr double minimumHeight = 440;

  static WindowRect frame(const WindowRect& visible);
  // A window frame (decorations included) made to fit the visible area: no larger, and moved in
  // as little as it takes. A frame that fits is returned as it is.
  static WindowRect fitted(const WindowRect& frame, const WindowRect& visible);
};

} // namespace orv
