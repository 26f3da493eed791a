#include "app/onboarding/scenes/views/OnbCursor.h"

#include "app/onboarding/scenes/views/OnbMtgColors.h"

#include <QPainter>
#include <QPainterPath>

namespace orv {

namespace {

// The pointer arrow with its tip at the origin, about 13 points tall.
QPainterPath cursorArrow() {
  QPainterPath path;
  path.moveTo(0, 0);
  path.lineTo(0, 12.2);
  path.lineTo(3.0, 9.4);
  path.lineTo(5.0, 13.6);
  path.lineTo(6.9, 12.7);
  path.lineTo(5.0, 8.6);
  path.lineTo(9.0, 8.6);
  path.closeSubpath();
  return path;
}

} // namespace

void OnbCursor::paintArrow(QPainter& p, QPointF tip) {
  static const QPainterPath shape = cursorArrow();
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(tip);
  // A soft shadow, 1 point down: the outline widened in two faint steps.
  p.save();
  p.translate(0, 1);
  for (double w : {3.0, 1.5}) {
    p.setPen(QPen(OnbMtgColors::black(0.3), w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(OnbMtgColors::black(0.3));
    p.drawPath(shape);
  }
  p.restore();
  p.setPen(QPen(OnbMtgColors::black(0.35), 0.6));
  p.setBrush(Qt::white);
  p.drawPath(shape);
  p.restore();
}

void OnbCursor::paint(QPainter& p, QPointF topLeft) const {
  if (opacity <= 0)
    return; // it keeps its frame; there is nothing to see
  p.save();
  p.setOpacity(p.opacity() * opacity);
  paintArrow(p, topLeft + point);
  p.restore();
}

} // namespace orv
