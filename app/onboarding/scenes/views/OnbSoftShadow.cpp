#include "app/onboarding/scenes/views/OnbSoftShadow.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace orv {

void OnbSoftShadow::paint(QPainter& p, const QRectF& rect, double cornerRadius) const {
  if (color.alphaF() <= 0 || rect.isEmpty())
    return;
  // One copy per point of blur (at most 12), each faint, so that the steps do not show.
  const int layers = std::clamp(int(std::ceil(radius)), 1, 12);
  QColor layer = color;
  layer.setAlphaF(float(color.alphaF() / layers));
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(layer);
  const QRectF moved = rect.translated(offset);
  for (int i = layers; i >= 1; --i) {
    const double grow = radius * (i - 0.5) / layers;
    const QRectF r = moved.adjusted(-grow, -grow, grow, grow);
    p.drawRoundedRect(r, cornerRadius + grow, cornerRadius + grow);
  }
  p.restore();
}

} // namespace orv
