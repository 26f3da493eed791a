#pragma once

#include <QRectF>

class QPainter;

namespace orv {

// The AI-chat tab's icon: twelve tapered rays of uneven length around the canvas centre.
struct KitClaudeIcon {
  static void paint(QPainter& painter, const QRectF& canvas);
};

} // namespace orv
