#pragma once

#include "app/dictation/take/NotchPillShape.h"

#include <QPainterPath>

class QPainter;

namespace orv {

// The pill outline as a painter path, and the pill's way of filling it: black, with a black
// 1.5-point stroke along the same outline that widens the silhouette by 0.75 on every side.
struct NotchPillShapePath {
  static QPainterPath path(const NotchPillShape& shape, const QRectF& rect);
  static void fill(QPainter& painter, const NotchPillShape& shape, const QRectF& rect);
};

} // namespace orv
