#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace orv {

// The apps launcher: three rows of three dots, sized from the frame's width.
struct GmailAppsGrid {
  static void paint(QPainter& painter, const QRectF& frame, const QColor& colour);
};

} // namespace orv
