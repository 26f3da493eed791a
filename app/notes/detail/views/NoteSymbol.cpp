/*
 * Draws the icons as strokes from coordinates given as fractions of a square, so one set of
 * numbers serves each size. The name selects a branch, and each branch uses the same pen and the
 * same mapping from fractions to painter coordinates. The painter gets its earlier state back at
 * the end.
 */
#include "app/notes/detail/views/NoteSymbol.h"

#include <QPainter>
#include <QPainterPath>

namespace orv {

void NoteSymbol::paint(QPainter& p, const std::string& name, const QRectF& box,
                       const QColor& colour) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // The largest centred square in the box: a 20 x 14 box gives s = 14 with 3 left free on either
  // side.
  const double s = std::min(box.width(), box.height());
  const QPointF o(box.center().x() - s / 2, box.center().y() - s / 2);
  // For the box (7, 6.5, 14, 14), at(0.5, 0.08) is (14, 7.62).
  auto at = [&](double x, double y) { return o + QPointF(x * s, y * s); };
  // The stroke grows with the symbol but never gets thinner than 1.2: side 14 gives 1.26, while
  // side 10 would give 0.9 and is raised to 1.2.
  QPen pen(colour, std::max(1.2, s * 0.09), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  if (name == "doc.on.doc") {
    p.drawRoundedRect(QRectF(at(0.32, 0.12), at(0.86, 0.7)), s * 0.08, s * 0.08);
    // The rear sheet is an open path that stops short of the front one. Nothing is filled, so a
    // full rectangle would show through.
    QPainterPath back;
    back.moveTo(at(0.22, 0.3));
    back.lineTo(at(0.14, 0.3));
    back.lineTo(at(0.14, 0.88));
    back.lineTo(at(0.66, 0.88));
    back.lineTo(at(0.66, 0.8));
    p.drawPath(back);
  } else if (name == "checkmark") {
    QPainterPath tick;
    tick.moveTo(at(0.18, 0.52));
    tick.lineTo(at(0.42, 0.76));
    tick.lineTo(at(0.84, 0.26));
    p.drawPath(tick);
  } else if (name == "square.and.arrow.up") {
    QPainterPath tray;
    tray.moveTo(at(0.34, 0.4));
    tray.lineTo(at(0.2, 0.4));
    tray.lineTo(at(0.2, 0.9));
    tray.lineTo(at(0.8, 0.9));
    tray.lineTo(at(0.8, 0.4));
    tray.lineTo(at(0.66, 0.4));
    p.drawPath(tray);
    p.drawLine(at(0.5, 0.08), at(0.5, 0.62));
    QPainterPath head;
    head.moveTo(at(0.34, 0.24));
    head.lineTo(at(0.5, 0.08));
    head.lineTo(at(0.66, 0.24));
    p.drawPath(head);
  } else if (name == "trash") {
    p.drawLine(at(0.14, 0.24), at(0.86, 0.24));
    p.drawLine(at(0.4, 0.24), at(0.42, 0.1));
    p.drawLine(at(0.42, 0.1), at(0.58, 0.1));
    p.drawLine(at(0.58, 0.1), at(0.6, 0.24));
    QPainterPath body;
    body.moveTo(at(0.24, 0.24));
    body.lineTo(at(0.3, 0.9));
    body.lineTo(at(0.7, 0.9));
    body.lineTo(at(0.76, 0.24));
    p.drawPath(body);
  } else if (name == "chevron.left") {
    QPainterPath chevron;
    chevron.moveTo(at(0.64, 0.14));
    chevron.lineTo(at(0.3, 0.5));
    chevron.lineTo(at(0.64, 0.86));
    p.drawPath(chevron);
  } else if (name == "xmark") {
    p.drawLine(at(0.2, 0.2), at(0.8, 0.8));
    p.drawLine(at(0.8, 0.2), at(0.2, 0.8));
  } else if (name == "calendar.badge.plus") {
    p.drawRoundedRect(QRectF(at(0.1, 0.18), at(0.74, 0.82)), s * 0.08, s * 0.08);
    p.drawLine(at(0.1, 0.36), at(0.74, 0.36));
    p.drawLine(at(0.28, 0.1), at(0.28, 0.24));
    p.drawLine(at(0.56, 0.1), at(0.56, 0.24));
    // The plus, centred on (0.8, 0.78) at the calendar's lower right corner.
    p.drawLine(at(0.8, 0.62), at(0.8, 0.94));
    p.drawLine(at(0.64, 0.78), at(0.96, 0.78));
  } else if (name == "text.magnifyingglass") {
    p.drawLine(at(0.1, 0.2), at(0.6, 0.2));
    p.drawLine(at(0.1, 0.4), at(0.36, 0.4));
    p.drawLine(at(0.1, 0.6), at(0.3, 0.6));
    p.drawEllipse(QRectF(at(0.42, 0.42), at(0.76, 0.76)));
    // The lens has its centre at (0.59, 0.59) and radius 0.17, so the handle starts just outside
    // its rim.
    p.drawLine(at(0.72, 0.72), at(0.9, 0.9));
  } else {
    // An unknown name gives a filled dot in the middle instead of an empty space.
    p.setBrush(colour);
    p.drawEllipse(QRectF(at(0.4, 0.4), at(0.6, 0.6)));
  }
  p.restore();
}

} // namespace orv
