#pragma once

#include <QPainterPath>
#include <QRectF>

namespace orv {

// The outline of a browser tab: its top corners curve in over 8 points and its bottom corners
// flare out 8 points beyond the rectangle, into the strip below.
struct ChromeTabShape {
  static QPainterPath path(const QRectF& rect);
};

} // namespace orv
