#pragma once

#include "app/dictation/take/MiniWaveformMetrics.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>

namespace orv {

// Drawing pieces the notch's views share.
struct NotchPainting {
  // The bars of the pill's level meter.
  static constexpr MiniWaveformMetrics meter{6, 3, 4, 3, 18};

  // White at opacity `a`, clamped to 0...1.
  static QColor white(double a);

  // The system font at a fixed size and weight.
  static QFont font(double points, QFont::Weight weight);

  // A title in black on an accent capsule ("Teach it", "Learn my voice", "Done").
  static void accentPill(QPainter& p, const QRectF& rect, const QString& title, double opacity);

  // Scales what is drawn next by `sx`, `sy` about `anchor`.
  static void scaleAbout(QPainter& p, QPointF anchor, double sx, double sy);
};

} // namespace orv
