#pragma once

#include "platform/screens/ScreenPoint.h"

namespace orv {

// A rectangle in screen points. Which way y grows depends on the space it is in: the screens
// layer reports global coordinates with the origin at the bottom left of the primary screen and
// y upwards; Qt windows take y downwards (see flippedRect).
struct ScreenRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double minX() const { return x; }
  double minY() const { return y; }
  double maxX() const { return x + width; }
  double maxY() const { return y + height; }
  double midX() const { return x + width * 0.5; }
  double midY() const { return y + height * 0.5; }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  // Half-open on the far edges, as a hit test wants it.
  bool contains(ScreenPoint p) const {
    return p.x >= x && p.x < maxX() && p.y >= y && p.y < maxY();
  }
  // Whether the two share some area (touching edges do not).
  bool intersects(const ScreenRect& o) const {
    return !isEmpty() && !o.isEmpty() && x < o.maxX() && o.x < maxX() && y < o.maxY() &&
           o.y < maxY();
  }
  bool operator==(const ScreenRect&) const = default;
};

// The same rectangle with y measured the other way, given the y (in the other space) of the
// primary screen's far edge: the bottom when converting bottom-up to top-down and back. Used
// both ways, so bottom-up geometry is turned into Qt's in this one place.
ScreenRect flippedRect(const ScreenRect& rect, double primaryBottom);

} // namespace orv
