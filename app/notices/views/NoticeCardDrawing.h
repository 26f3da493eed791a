#pragma once

#include <QRectF>

class QPainter;

namespace orv {

// The card every notice draws on: a rounded rectangle (radius 14) in the window background
// colour, with a soft shadow 5 points down and a 0.5-point hairline inside its edge.
struct NoticeCardDrawing {
  static void drawCard(QPainter& painter, const QRectF& card, bool dark);
};

} // namespace orv
