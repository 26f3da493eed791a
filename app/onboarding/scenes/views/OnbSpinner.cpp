#include "app/onboarding/scenes/views/OnbSpinner.h"

#include "app/onboarding/scenes/views/OnbMtgColors.h"
#include "app/design/AppColor.h"

#include <QPainter>

namespace orv {

void OnbSpinner::paint(QPainter& p, QPointF topLeft) const {
  constexpr double line = 1.5;
  const QRectF box(topLeft, QSizeF(size, size));
  const QRectF& ring = box; // stroked on its outline, half the line outside
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(box.center());
  p.rotate(rotation());
  p.translate(-box.center());
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(OnbMtgColors::white(0.22), line, Qt::SolidLine, Qt::FlatCap));
  p.drawEllipse(ring);
  QPen arc(OnbMtgColors::theme(AppColor::accent), line, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
  arc.setMiterLimit(10);
  p.setPen(arc);
  // The outline starts at three o'clock and runs clockwise for 28 % of the turn.
  p.drawArc(ring, 0, -int(0.28 * 360 * 16));
  p.restore();
}

} // namespace orv
