#pragma once

#include "app/onboarding/mockups/claude/ClaudeOutline.h"

#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace orv {

// The spark filled in the accent colour, fitted into the rectangle it is given; and the painter
// path of any of the screen's outlines in a rectangle.
struct ClaudeSparkMark {
  static QPainterPath path(const ClaudeOutline& outline, const QRectF& rect);
  static QPainterPath sparkPath(const QRectF& rect);
  static QPainterPath ghostPath(const QRectF& rect);
  static void paint(QPainter& painter, const QRectF& rect);
};

} // namespace orv
