/*
 * Lets content draw in design coordinates and scales the result.
 */
#include "app/onboarding/scenes/views/OnbScaledWindow.h"

#include <QPainter>

namespace orv {

void OnbScaledWindow::paint(QPainter& p, QPointF topLeft) const {
  // Guards the division in scale(); the negated comparisons also reject NaN.
  if (!content || !(width > 0) || !(height > 0))
    return;
  p.save();
  p.translate(topLeft);
  p.scale(scale(), scale());
  content(p, QRectF(0, 0, width, height));
  p.restore();
}

} // namespace orv
