/*
 * Builds rounded outlines and paints soft shadows from gradients. `shadow` covers the four edges
 * with strips and the corners with radial fills that meet them at the corner centres, so a
 * translucent colour is not laid on twice there. The corner fills reach under the shape, so the
 * shape has to be painted after its shadow.
 */
#include "app/onboarding/mockups/mail/views/GmailShapes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace orv {

QPainterPath GmailShapes::rounded(const QRectF& r, double tl, double tr, double br, double bl) {
  QPainterPath p;
  p.moveTo(r.left() + tl, r.top());
  p.lineTo(r.right() - tr, r.top());
  // Qt measures arc angles counter-clockwise from the right, so 90 with a sweep of -90 runs
  // clockwise from the top to the right side. A radius of 0 skips the arc and leaves a sharp
  // corner.
  if (tr > 0)
    p.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
  p.lineTo(r.right(), r.bottom() - br);
  if (br > 0)
    p.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
  p.lineTo(r.left() + bl, r.bottom());
  if (bl > 0)
    p.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
  p.lineTo(r.left(), r.top() + tl);
  if (tl > 0)
    p.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
  p.closeSubpath();
  return p;
}

void GmailShapes::fillRounded(QPainter& painter, const QRectF& rect, double radius,
                              const QColor& fill) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  painter.fillPath(path, fill);
}

void GmailShapes::shadow(QPainter& painter, const QRectF& rect, double top, double bottom,
                         const QColor& colour, double radius, QPointF offset) {
  // Gradient strips along the edges and quarter discs at the corners, fading over `radius`:
  // small fills, where blurring or filling the whole shape again would cost a frame's time.
  const QRectF m = rect.translated(offset);
  // The same colour with alpha 0, so the fade changes only the opacity.
  QColor clear = colour;
  clear.setAlpha(0);
  const auto strip = [&](const QRectF& area, QPointF from, QPointF to) {
    // Radii that use up a side leave no strip between the corners.
    if (area.width() <= 0 || area.height() <= 0)
      return;
    QLinearGradient g(from, to);
    g.setColorAt(0, colour);
    g.setColorAt(1, clear);
    painter.fillRect(area, g);
  };
  strip(QRectF(m.left() + top, m.top() - radius, m.width() - 2 * top, radius), m.topLeft(),
        m.topLeft() - QPointF(0, radius));
  strip(QRectF(m.left() + bottom, m.bottom(), m.width() - 2 * bottom, radius), m.bottomLeft(),
        m.bottomLeft() + QPointF(0, radius));
  strip(QRectF(m.left() - radius, m.top() + top, radius, m.height() - top - bottom), m.topLeft(),
        m.topLeft() - QPointF(radius, 0));
  strip(QRectF(m.right(), m.top() + top, radius, m.height() - top - bottom), m.topRight(),
        m.topRight() + QPointF(radius, 0));
  const auto corner = [&](QPointF centre, double r, double sx, double sy) {
    const double outer = r + radius;
    // Also keeps `r / outer` from dividing by 0.
    if (outer <= 0)
      return;
    QRadialGradient g(centre, outer);
    g.setColorAt(0, colour);
    // With r 8 and radius 24, outer is 32 and the colour stays full up to 8 / 32 = 0.25, then
    // fades out.
    g.setColorAt(r / outer, colour);
    g.setColorAt(1, clear);
    // A sign of -1 gives the rectangle a negative side; `normalized` turns it the right way round.
    painter.fillRect(QRectF(centre, centre + QPointF(sx * outer, sy * outer)).normalized(), g);
  };
  corner({m.left() + top, m.top() + top}, top, -1, -1);
  corner({m.right() - top, m.top() + top}, top, 1, -1);
  corner({m.left() + bottom, m.bottom() - bottom}, bottom, -1, 1);
  corner({m.right() - bottom, m.bottom() - bottom}, bottom, 1, 1);
  // The moved shape's own area where the shape does not cover it.
  if (m.bottom() > rect.bottom())
    painter.fillRect(QRectF(m.left() + bottom, rect.bottom(), m.width() - 2 * bottom,
                            m.bottom() - rect.bottom()),
                     colour);
}

} // namespace orv
