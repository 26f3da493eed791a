/*
 * Paints the side strip from top to bottom with a running height `y`. Four small painters each
 * fill a 20-point square centred in the strip, then come a divider and a plus glyph. Their inner
 * offsets are fixed numbers made for that square, so another size would need new offsets.
 */
#include "app/onboarding/mockups/mail/views/GmailSidePanel.h"

#include "app/onboarding/mockups/mail/views/GmailGlyph.h"
#include "app/onboarding/mockups/mail/views/GmailIcons.h"
#include "app/onboarding/mockups/mail/views/GmailPalette.h"
#include "app/onboarding/mockups/mail/views/GmailShapes.h"
#include "app/onboarding/mockups/mail/views/GmailText.h"

#include <QPainter>
#include <QPainterPath>

namespace orv {
namespace {

void paintGmailCalendar(QPainter& painter, const QRectF& r) {
  GmailShapes::fillRounded(painter, r, 4, Qt::white);
  // The band's lower corners are square so that it meets the white page in a straight line.
  painter.fillPath(GmailShapes::rounded(QRectF(r.left(), r.top(), r.width(), 4), 4, 0),
                   GmailPalette::calendar());
  painter.save();
  painter.setPen(QPen(GmailPalette::calendar(), 1.5));
  painter.setBrush(Qt::NoBrush);
  // Drawn half the pen's width inside, so the 1.5 stroke stays within `r`.
  painter.drawRoundedRect(r.adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
  painter.restore();
  GmailText::draw(painter, r.adjusted(0, 3, 0, 0), QStringLiteral("31"),
                  GmailText::font(9, QFont::Bold), GmailPalette::calendar(), Qt::AlignCenter);
}

void paintGmailKeep(QPainter& painter, const QRectF& square) {
  const QRectF body(square.center().x() - 7.5, square.top(), 15, 20);
  painter.fillPath(GmailShapes::rounded(body, 7.5, 6), GmailPalette::keep());
  // 5 in from the left of a 15-wide body centres this 5-wide mark; it ends 3 above the bottom.
  GmailShapes::fillRounded(painter, QRectF(body.left() + 5, body.bottom() - 3 - 5, 5, 5), 1,
                           Qt::white);
}

void paintGmailTasks(QPainter& painter, const QRectF& r) {
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(GmailPalette::blue());
  painter.drawEllipse(r);
  painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  painter.setBrush(Qt::NoBrush);
  const QPointF o = r.topLeft();
  painter.drawPolyline(QPolygonF{o + QPointF(6.5, 10), o + QPointF(9, 12.5), o + QPointF(14, 7.5)});
  painter.restore();
}

void paintGmailContacts(QPainter& painter, const QRectF& r) {
  painter.save();
  QPainterPath circle;
  circle.addEllipse(r);
  // Needed for the lower white circle, which reaches 16 below the centre while the disc ends at
  // 10. Intersecting keeps a clip the caller has set.
  painter.setClipPath(circle, Qt::IntersectClip);
  painter.setPen(Qt::NoPen);
  painter.setBrush(GmailPalette::contacts());
  painter.drawEllipse(r);
  painter.setBrush(Qt::white);
  const QPointF c = r.center();
  painter.drawEllipse(QRectF(c.x() - 4, c.y() - 2 - 4, 8, 8));
  painter.drawEllipse(QRectF(c.x() - 7, c.y() + 9 - 7, 14, 14));
  painter.restore();
}

} // namespace

void GmailSidePanel::paint(QPainter& painter, double right, double top) {
  const double mid = right - width / 2;
  double y = top + 24;
  // Captures `y` by reference, so each call gives the square at the current height: 24, 66, 108
  // and 150 below `top`.
  const auto square = [&] { return QRectF(mid - 10, y, 20, 20); };
  paintGmailCalendar(painter, square());
  y += 20 + 22;
  paintGmailKeep(painter, square());
  y += 20 + 22;
  paintGmailTasks(painter, square());
  y += 20 + 22;
  paintGmailContacts(painter, square());
  y += 20 + 22;
  painter.fillRect(QRectF(mid - 10, y, 20, 1), GmailPalette::outline());
  y += 1 + 22;
  GmailGlyph{GmailIcons::plus, 20}.paint(painter, {mid - 10, y - 4}, GmailPalette::icon());
}

} // namespace orv
