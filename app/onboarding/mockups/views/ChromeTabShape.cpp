/*
 * Traces the tab's outline from its left foot over the top to its right foot.
 */
#include "app/onboarding/mockups/views/ChromeTabShape.h"

namespace orv {

QPainterPath ChromeTabShape::path(const QRectF& r) {
  QPainterPath p;
  p.moveTo(r.left() - 8, r.bottom());
  // With the control point on the rectangle's corner, the curve leaves along the bottom edge and
  // arrives upright.
  p.quadTo(QPointF(r.left(), r.bottom()), QPointF(r.left(), r.bottom() - 8));
  p.lineTo(r.left(), r.top() + 8);
  p.quadTo(r.topLeft(), QPointF(r.left() + 8, r.top()));
  p.lineTo(r.right() - 8, r.top());
  p.quadTo(r.topRight(), QPointF(r.right(), r.top() + 8));
  p.lineTo(r.right(), r.bottom() - 8);
  p.quadTo(r.bottomRight(), QPointF(r.right() + 8, r.bottom()));
  p.closeSubpath();
  return p;
}

} // namespace orv
