/*
 * Small stateless helpers for painting: colour and font builders, a titled capsule, and a
 * transform about a point that stays on the painter until the caller restores it.
 */
#include "app/dictation/take/views/NotchPainting.h"

#include "app/dictation/take/views/Palette.h"

#include <algorithm>
#include <cmath>

namespace orv {

QColor NotchPainting::white(double a) {
  return QColor::fromRgbF(1, 1, 1, float(std::clamp(a, 0.0, 1.0)));
}

QFont NotchPainting::font(double points, QFont::Weight weight) {
  QFont f;
  f.setPixelSize(static_cast<int>(std::lround(points)));
  f.setWeight(weight);
  return f;
}

void NotchPainting::accentPill(QPainter& p, const QRectF& rect, const QString& title,
                               double opacity) {
  p.save();
  // Multiplied into the current opacity, so the pill fades with its surroundings: 0.5 within 0.5
  // gives 0.25.
  p.setOpacity(p.opacity() * opacity);
  p.setPen(Qt::NoPen);
  p.setBrush(Palette::accent.resolved(true));
  p.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
  p.setFont(font(14, QFont::DemiBold));
  p.setPen(Qt::black);
  p.drawText(rect, Qt::AlignCenter, title);
  p.restore();
}

void NotchPainting::scaleAbout(QPainter& p, QPointF anchor, double sx, double sy) {
  // The last call applies to points first: with anchor 10 and scale 2, x = 12 becomes 2, then 4,
  // then 14.
  p.translate(anchor);
  p.scale(sx, sy);
  p.translate(-anchor);
}

} // namespace orv
