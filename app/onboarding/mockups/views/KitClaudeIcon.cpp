/*
 * Fills twelve thin quadrilaterals that fan out from the canvas centre, all scaled by the canvas's
 * smaller side, so the icon keeps its proportions in a canvas of any shape.
 */
#include "app/onboarding/mockups/views/KitClaudeIcon.h"

#include "app/onboarding/mockups/views/ChromeColors.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace orv {

void KitClaudeIcon::paint(QPainter& painter, const QRectF& canvas) {
  constexpr double lengths[12] = {0.5,  0.4,  0.47, 0.36, 0.5,  0.42,
                                  0.46, 0.38, 0.49, 0.37, 0.45, 0.41};
  const QPointF c = canvas.center();
  const double m = std::min(canvas.width(), canvas.height());
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ChromeColors::rgb(0xD97757));
  for (int i = 0; i < 12; ++i) {
    const double theta = i / 12.0 * 2 * M_PI + 0.13;
    // d points along the ray and n across it, so each ray narrows from 0.11 m wide at the centre
    // to 0.044 m at its tip.
    const QPointF d(std::cos(theta), std::sin(theta)), n(-std::sin(theta), std::cos(theta));
    const QPointF tip = c + lengths[i] * m * d;
    painter.drawPolygon(
        QPolygonF{c + 0.055 * m * n, tip + 0.022 * m * n, tip - 0.022 * m * n, c - 0.055 * m * n});
  }
  painter.restore();
}

} // namespace orv
