#pragma once

#include "app/dictation/take/MiniWaveformMetrics.h"

#include <QColor>
#include <QPainter>
#include <QPointF>

namespace orv {

// Drawing pieces the notch's views share.
struct NotchPainting {
  // The bars of the pill's level meter.
  static constexpr MiniWaveformMetrics meter{6, 3, 4, 3, 18};

  // White at opacity `a`, clamped to 0...1.
  static QColor white(double a);

  // Scales what is drawn next by `sx`, `sy` about `anchor`.
  static void scaleAbout(QPainter& p, QPointF anchor, double sx, double sy);
};

} // namespace orv
