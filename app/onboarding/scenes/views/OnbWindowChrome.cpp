/*
 * Paints a mock window in layers: shadow, body fill, title bar, lights, title and then the
 * caller's content. barRect() and contentRect() split the window at the same height, so bar and
 * body meet without a gap or overlap.
 */
#include "app/onboarding/scenes/views/OnbWindowChrome.h"

#include "app/dictation/take/views/Palette.h"
#include "app/onboarding/scenes/views/OnbMtgColors.h"
#include "app/onboarding/scenes/views/OnbSoftShadow.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orv {

QRectF OnbWindowChrome::barRect(const QRectF& window) {
  // A window lower than the bar is all bar: at height 15 the bar takes 15 and contentRect() is
  // left with height 0.
  return {window.left(), window.top(), window.width(), std::min(barHeight, window.height())};
}

QRectF OnbWindowChrome::contentRect(const QRectF& window) {
  return window.adjusted(0, std::min(barHeight, window.height()), 0, 0);
}

void OnbWindowChrome::paint(QPainter& p, const QRectF& window) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  OnbSoftShadow{OnbMtgColors::black(0.4), 12, QPointF(0, 5)}.paint(p, window, cornerRadius);
  QPainterPath shape;
  shape.addRoundedRect(window, cornerRadius, cornerRadius);
  // Set only after the shadow, which has to show outside the outline. The square fills below get
  // their rounded corners from this clip.
  p.setClipPath(shape, Qt::IntersectClip);
  p.fillRect(window, fill);
  const QRectF bar = barRect(window);
  p.fillRect(bar, barFill);

  // Lights at the leading edge (padded 9, 5 apart), the title centred between the lights and a
  // 33-point balance on the trailing side.
  constexpr double pad = 9, light = 7, gap = 5, balance = 33;
  const QColor lights[3] = {OnbMtgColors::hex("#FF5F57"), OnbMtgColors::hex("#FEBC2E"),
                            OnbMtgColors::hex("#28C840")};
  p.setPen(Qt::NoPen);
  double x = bar.left() + pad;
  for (const QColor& c : lights) {
    p.setBrush(c);
    p.drawEllipse(QRectF(x, bar.center().y() - light / 2, light, light));
    x += light + gap;
  }
  // For a bar from 0 to 300 the lights end at 9 + 21 + 10 = 40, so the title box runs from 45 to
  // 300 - 9 - 33 - 5 = 253.
  const double lightsEnd = bar.left() + pad + 3 * light + 2 * gap;
  const QRectF titleBox(lightsEnd + gap, bar.top(),
                        std::max(0.0, bar.right() - pad - balance - gap - (lightsEnd + gap)),
                        bar.height());
  if (!title.isEmpty()) {
    p.setFont(Palette::font(9.5, QFont::Medium));
    p.setPen(OnbMtgColors::white(0.6));
    p.drawText(titleBox, Qt::AlignCenter, title);
  }
  if (content) {
    p.save();
    const QRectF body = contentRect(window);
    // Narrows the rounded clip to the body, so content cannot paint over the title bar yet still
    // follows the lower corners.
    p.setClipRect(body, Qt::IntersectClip);
    content(p, body);
    p.restore();
  }
  p.restore();
}

} // namespace orv
