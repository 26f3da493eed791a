#pragma once

#include <QPointF>
#include <QSizeF>

class QPainter;

namespace orv {

// The three window buttons of a mock window, red, yellow and green, 12 points each, 8 apart.
struct AppTrafficLights {
  static constexpr QSizeF size{52, 12};
  static void paint(QPainter& painter, QPointF topLeft);
};

} // namespace orv
