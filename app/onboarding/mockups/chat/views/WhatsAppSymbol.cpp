/*
 * Draws a symbol by name. Names the shared SymbolGlyph knows are handed to it; for the rest an
 * outline is looked up in a unit square, scaled to the point size and centred in the box. The
 * lookup also reports whether the outline is to be filled or stroked, and an empty outline makes
 * the drawing fall back to a dot.
 */
#include "app/onboarding/mockups/chat/views/WhatsAppSymbol.h"

#include "app/dictation/take/views/SymbolGlyph.h"

#include <QPainter>
#include <QPainterPath>

namespace orv {
namespace {

// Outlines in a unit square (y down), stroked unless said otherwise.
QPainterPath chatSymbolPath(std::string_view name, bool& filled) {
  // Stays empty when no branch matches, which is how draw() recognises an unknown name.
  QPainterPath p;
  filled = false;
  if (name == "text.bubble") {
    p.addRoundedRect(QRectF(0.08, 0.12, 0.84, 0.62), 0.16, 0.16);
    QPainterPath tail;
    tail.moveTo(0.26, 0.72);
    tail.lineTo(0.2, 0.92);
    tail.lineTo(0.44, 0.74);
    // Merging removes the edge between bubble and tail. It must come before the text lines are
    // added, because united() works on filled areas and open lines have none.
    p = p.united(tail);
    p.moveTo(0.28, 0.36);
    p.lineTo(0.72, 0.36);
    p.moveTo(0.28, 0.52);
    p.lineTo(0.6, 0.52);
  } else if (name == "phone") {
    p.moveTo(0.22, 0.1);
    p.lineTo(0.36, 0.1);
    p.lineTo(0.44, 0.32);
    p.lineTo(0.34, 0.42);
    p.cubicTo(0.42, 0.6, 0.48, 0.66, 0.6, 0.68);
    p.lineTo(0.7, 0.58);
    p.lineTo(0.9, 0.66);
    p.lineTo(0.9, 0.8);
    p.cubicTo(0.9, 0.86, 0.84, 0.9, 0.76, 0.9);
    p.cubicTo(0.42, 0.86, 0.14, 0.58, 0.1, 0.24);
    p.cubicTo(0.1, 0.16, 0.14, 0.1, 0.22, 0.1);
    p.closeSubpath();
  } else if (name == "archivebox") {
    p.addRoundedRect(QRectF(0.08, 0.14, 0.84, 0.2), 0.04, 0.04);
    p.addRoundedRect(QRectF(0.14, 0.34, 0.72, 0.52), 0.06, 0.06);
    p.moveTo(0.38, 0.5);
    p.lineTo(0.62, 0.5);
  } else if (name == "photo.on.rectangle") {
    p.addRoundedRect(QRectF(0.2, 0.1, 0.76, 0.6), 0.08, 0.08);
    // An open L, so only the left and bottom edges of the rear picture show behind the front one.
    p.moveTo(0.06, 0.3);
    p.lineTo(0.06, 0.86);
    p.lineTo(0.76, 0.86);
    p.moveTo(0.26, 0.62);
    p.lineTo(0.48, 0.38);
    p.lineTo(0.64, 0.54);
    p.lineTo(0.74, 0.46);
    p.lineTo(0.9, 0.62);
    p.addEllipse(QPointF(0.76, 0.26), 0.06, 0.06);
  } else if (name == "square.and.pencil") {
    p.moveTo(0.5, 0.14);
    p.lineTo(0.2, 0.14);
    p.quadTo(0.1, 0.14, 0.1, 0.24);
    p.lineTo(0.1, 0.8);
    p.quadTo(0.1, 0.9, 0.2, 0.9);
    p.lineTo(0.76, 0.9);
    p.quadTo(0.86, 0.9, 0.86, 0.8);
    p.lineTo(0.86, 0.5);
    p.moveTo(0.8, 0.08);
    p.lineTo(0.92, 0.2);
    p.lineTo(0.5, 0.62);
    p.lineTo(0.36, 0.66);
    p.lineTo(0.4, 0.52);
    // Closes only the pencil, the subpath begun by the last moveTo; the sheet's outline stays open
    // at its top right.
    p.closeSubpath();
  } else if (name == "magnifyingglass") {
    p.addEllipse(QPointF(0.42, 0.42), 0.3, 0.3);
    p.moveTo(0.64, 0.64);
    p.lineTo(0.9, 0.9);
  } else if (name == "person.2.fill") {
    filled = true;
    p.addEllipse(QPointF(0.36, 0.34), 0.15, 0.15);
    p.addEllipse(QPointF(0.7, 0.38), 0.12, 0.12);
    QPainterPath body;
    body.moveTo(0.08, 0.84);
    body.cubicTo(0.08, 0.6, 0.64, 0.6, 0.64, 0.84);
    body.closeSubpath();
    body.moveTo(0.62, 0.6);
    body.cubicTo(0.8, 0.54, 0.96, 0.64, 0.96, 0.8);
    body.lineTo(0.68, 0.8);
    body.closeSubpath();
    p.addPath(body);
  } else if (name == "video") {
    p.addRoundedRect(QRectF(0.06, 0.24, 0.6, 0.52), 0.1, 0.1);
    // Left open on purpose of shape: both ends sit at x = 0.66, the body's right edge, which
    // closes the lens.
    p.moveTo(0.66, 0.44);
    p.lineTo(0.94, 0.28);
    p.lineTo(0.94, 0.72);
    p.lineTo(0.66, 0.56);
  } else if (name == "ellipsis.circle") {
    p.addEllipse(QPointF(0.5, 0.5), 0.42, 0.42);
    // Each line is almost without length, so the round caps set in draw() turn it into a dot as
    // wide as the stroke. The eyes of "face.smiling" work the same way.
    for (double x : {0.3, 0.5, 0.7}) {
      p.moveTo(x, 0.5);
      p.lineTo(x + 0.001, 0.5);
    }
  } else if (name == "face.smiling") {
    p.addEllipse(QPointF(0.5, 0.5), 0.42, 0.42);
    p.moveTo(0.36, 0.4);
    p.lineTo(0.361, 0.4);
    p.moveTo(0.64, 0.4);
    p.lineTo(0.641, 0.4);
    p.moveTo(0.3, 0.58);
    p.quadTo(0.5, 0.8, 0.7, 0.58);
  }
  return p;
}

double chatSymbolStroke(double points, QFont::Weight weight) {
  // At 21 points a normal weight gives 1.68, a light one about 1.37 and medium or heavier about 2.
  // The floor of 0.8 keeps small symbols visible: 10 points in light would give 0.65.
  const double factor = weight >= QFont::Medium ? 0.095 : weight <= QFont::Light ? 0.065 : 0.08;
  return std::max(0.8, points * factor);
}

} // namespace

void WhatsAppSymbol::draw(QPainter& painter, std::string_view name, const QRectF& box,
                          double points, QFont::Weight weight, const QColor& colour) {
  // This check comes first, so a name known to both is drawn by SymbolGlyph.
  if (SymbolGlyph::isKnown(name)) {
    SymbolGlyph::draw(painter, name, box, points, weight, colour);
    return;
  }
  bool filled = false;
  const QPainterPath unit = chatSymbolPath(name, filled);
  const double side = points * 1.1;
  QTransform t;
  // The later scale applies to the points first, then this shift. At 21 points the side is 23.1,
  // so in a 48-wide frame the square starts 12.45 from the left.
  t.translate(box.center().x() - side / 2, box.center().y() - side / 2);
  t.scale(side, side);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (unit.isEmpty()) { // a name we do not draw: a small dot, as the panels do
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(box.center(), side / 6, side / 6);
  } else if (filled) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(t.map(unit));
  } else {
    QPen pen(colour, chatSymbolStroke(points, weight));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Mapping the path instead of scaling the painter keeps the pen width in points; a scaled
    // painter would multiply it by side.
    painter.drawPath(t.map(unit));
  }
  painter.restore();
}

} // namespace orv
