/*
 * Draws the one symbol it has its own shape for, the filled camera, and hands other names to
 * MeetGlyph unchanged.
 */
#include "app/onboarding/scenes/views/OnbMtgSymbol.h"

#include "app/onboarding/mockups/meet/views/MeetGlyph.h"

#include <QPainter>

namespace orv {

void OnbMtgSymbol::draw(QPainter& p, std::string_view name, const QRectF& box, double points,
                        QFont::Weight weight, const QColor& color) {
  if (name != "video.fill") {
    MeetGlyph::draw(p, name, box, points, weight, color);
    return;
  }
  // A solid camera body with its lens wedge, a little wider than tall.
  const double w = points * 1.15, h = points * 0.72;
  // Only the centre of `box` matters here: at 10 points the camera is 11.5 × 7.2 whatever the
  // box's size, and `weight` has no effect.
  const QRectF r(box.center().x() - w / 2, box.center().y() - h / 2, w, h);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  const QRectF body(r.left(), r.top(), r.width() * 0.66, r.height());
  p.drawRoundedRect(body, h * 0.2, h * 0.2);
  // The wedge starts 4 % of the width after the body and widens from 24 % to 80 % of the height.
  p.drawPolygon(QPolygonF{QPointF(body.right() + w * 0.04, r.top() + h * 0.38),
                          QPointF(r.right(), r.top() + h * 0.1),
                          QPointF(r.right(), r.bottom() - h * 0.1),
                          QPointF(body.right() + w * 0.04, r.bottom() - h * 0.38)});
  p.restore();
}

} // namespace orv
