#include "app/onboarding/mockups/views/KitWhatsAppBubble.h"

#include <algorithm>

namespace orv {

QPainterPath KitWhatsAppBubble::path(const QRectF& rect) {
  const double m = std::min(rect.width(), rect.height()), r = 0.45 * m;
  const QPointF centre = rect.center() + QPointF(0.03 * m, -0.03 * m);
  QPainterPath p;
  // From 130° through increasing angles (y down) to 118°, leaving a gap at the lower left.
  // Qt counts angles anticlockwise on screen, so the turn is negative.
  const QRectF circle(centre - QPointF(r, r), QSizeF(2 * r, 2 * r));
  p.arcMoveTo(circle, -130);
  p.arcTo(circle, -130, -348);
  p.lineTo(rect.left() + 0.02 * m, rect.bottom() - 0.02 * m);
  p.closeSubpath();
  return p;
}

} // namespace orv
