#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace orv {

// The thin processing bar of the pill: a capsule track with an accent fill from its leading
// edge at PillProgressBar::progress of the seconds since it became active.
struct PillProgressBarView {
  static void paint(QPainter& painter, const QRectF& frame, double activeSeconds, double height,
                    const QColor& track);
};

} // namespace orv
