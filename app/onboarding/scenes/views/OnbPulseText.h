#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace orv {

// A small accent text that pulses (20 frames a second at most) while animated, full when not.
struct OnbPulseText {
  static constexpr double interval = 0.05;

  QString text;
  bool animated = true;

  double opacity(double t) const;
  QSizeF size() const;
  // Drawn at the trailing edge of `frame`, vertically centred.
  void paint(QPainter& painter, const QRectF& frame, double t) const;
};

} // namespace orv
