#pragma once

#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

namespace orv {

// The notes card's section headings: 13 medium, tracked 0.2, in the secondary grey, 8 above
// what follows.
struct MeetPanelHeading {
  static constexpr double below = 8;
  static QFont font();
  // Draws the heading at `topLeft`; the height it takes, the space below included.
  static double paint(QPainter& painter, QPointF topLeft, const QString& text);
};

} // namespace orv
