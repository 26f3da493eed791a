/*
 * Paints named symbols as vector shapes and hands other names on to SymbolGlyph. A name is looked
 * up in a fixed list; a listed one is drawn by a chain of branches in coordinates from 0 to 1,
 * which Unit maps onto a square centred in the caller's box. The branches and their helpers share
 * one painter and leave pen and brush changed, so the order of calls within a branch matters. The
 * public draw saves and restores the painter around them.
 */
#include "app/notes/recording/views/OutputTypeSymbol.h"

#include "app/dictation/take/views/SymbolGlyph.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace orv {
namespace {

// Must match the branches of drawHere: a name listed here without a branch counts as known but
// paints nothing, and a branch whose name is not listed is never reached.
constexpr std::array drawnHere{"doc.text.magnifyingglass",
                               "house.fill",
                               "house.circle",
                               "text.document.fill",
                               "person.crop.circle.badge.checkmark",
                               "chart.line.uptrend.xyaxis",
                               "wrench.and.screwdriver.fill",
                               "dollarsign.circle.fill",
                               "doc.richtext.fill",
                               "flag.fill",
                               "text.book.closed.fill",
                               "person.2.fill",
                               "rectangle.inset.filled.and.person.filled",
                               "briefcase.fill",
                               "building.columns.fill",
                               "car.fill",
                               "door.left.hand.open",
                               "checkmark.shield.fill",
                               "megaphone.fill",
                               "arrow.triangle.2.circlepath",
                               "person.text.rectangle"};

// Points of a unit square mapped into the symbol's square.
struct Unit {
  QRectF r;
  QPointF p(double x, double y) const {
    return {r.left() + x * r.width(), r.top() + y * r.height()};
  }
  QRectF rect(double x, double y, double w, double h) const {
    return {p(x, y), QSizeF(w * r.width(), h * r.height())};
  }
  double s(double v) const { return v * r.width(); }
};

void page(QPainter& p, const Unit& u, const QColor& ink) {
  QPainterPath sheet;
  sheet.addRoundedRect(u.rect(0.18, 0.04, 0.58, 0.8), u.s(0.08), u.s(0.08));
  p.fillPath(sheet, ink);
}

// Lines lie 0.14 apart, so four from 0.22 end at 0.64, inside the page's lower edge at 0.84. The
// round caps add 0.03 at both ends. The paper pen stays set afterwards, so a caller must choose a
// new pen before drawing in ink.
void textLines(QPainter& p, const Unit& u, const QColor& paper, double left, double right,
               double top, int lines) {
  p.setPen(QPen(paper, u.s(0.06), Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < lines; ++i)
    p.drawLine(u.p(left, top + i * 0.14), u.p(right, top + i * 0.14));
}

// The figure is centred on cx and scaled by size: a head 0.44 of it across, then shoulders from
// 0.5 to 0.92 of it below top. Leaves the painter with no pen and an ink brush, so strokes that
// follow need their pen set again.
void person(QPainter& p, const Unit& u, double cx, double top, double size, const QColor& ink) {
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawEllipse(u.rect(cx - size * 0.22, top, size * 0.44, size * 0.44));
  QPainterPath body;
  body.addRoundedRect(u.rect(cx - size * 0.4, top + size * 0.5, size * 0.8, size * 0.42),
                      u.s(size * 0.2), u.s(size * 0.2));
  p.fillPath(body, ink);
}

// Scales the outline first and then shifts it. With scale 0.5 and offset (0.25, 0.22) the roof's
// tip goes from (0.5, 0.08) to (0.5, 0.26) and the floor from 0.9 to 0.67, which fits inside the
// ring of the circled house.
void house(QPainter& p, const Unit& u, const QColor& ink, double scale, double ox, double oy) {
  auto at = [&](double x, double y) { return u.p(ox + x * scale, oy + y * scale); };
  QPainterPath roof;
  roof.moveTo(at(0.5, 0.08));
  roof.lineTo(at(0.94, 0.48));
  roof.lineTo(at(0.82, 0.48));
  roof.lineTo(at(0.82, 0.9));
  roof.lineTo(at(0.18, 0.9));
  roof.lineTo(at(0.18, 0.48));
  roof.lineTo(at(0.06, 0.48));
  roof.closeSubpath();
  p.fillPath(roof, ink);
}

void drawHere(QPainter& p, std::string_view name, const Unit& u, const QColor& ink) {
  // Inner details are painted in white over the ink, not cut out, so they stay white on any
  // background.
  const QColor paper = Qt::white;
  const QPen line(ink, u.s(0.09), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  // Starting state for the branches: an ink outline without fill. The ones that do not set their
  // own pen, such as the chart and the flagpole, depend on it. fillPath uses neither this pen nor
  // this brush.
  p.setPen(line);
  p.setBrush(Qt::NoBrush);
  if (name == "doc.text.magnifyingglass") {
    page(p, u, ink);
    textLines(p, u, paper, 0.3, 0.62, 0.2, 2);
    p.setPen(QPen(ink, u.s(0.08)));
    // The white fill hides the page and text under the lens, so this has to follow them.
    p.setBrush(paper);
    p.drawEllipse(u.rect(0.5, 0.5, 0.3, 0.3));
    p.drawLine(u.p(0.76, 0.78), u.p(0.92, 0.94));
  } else if (name == "text.document.fill" || name == "doc.richtext.fill") {
    page(p, u, ink);
    if (name == "doc.richtext.fill") {
      p.setPen(Qt::NoPen);
      p.setBrush(paper);
      QPainterPath hill;
      hill.moveTo(u.p(0.28, 0.72));
      hill.lineTo(u.p(0.42, 0.5));
      hill.lineTo(u.p(0.52, 0.62));
      hill.lineTo(u.p(0.58, 0.54));
      hill.lineTo(u.p(0.68, 0.72));
      hill.closeSubpath();
      p.drawPath(hill);
      p.drawEllipse(u.rect(0.3, 0.18, 0.14, 0.14));
    } else {
      textLines(p, u, paper, 0.3, 0.64, 0.22, 4);
    }
  } else if (name == "house.fill") {
    house(p, u, ink, 1, 0, 0);
  } else if (name == "house.circle") {
    p.drawEllipse(u.rect(0.06, 0.06, 0.88, 0.88));
    house(p, u, ink, 0.5, 0.25, 0.22);
  } else if (name == "person.crop.circle.badge.checkmark") {
    p.drawEllipse(u.rect(0.04, 0.1, 0.72, 0.72));
    person(p, u, 0.4, 0.24, 0.5, ink);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(u.rect(0.58, 0.58, 0.38, 0.38));
    p.setPen(QPen(paper, u.s(0.06), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(u.p(0.67, 0.77));
    tick.lineTo(u.p(0.75, 0.85));
    tick.lineTo(u.p(0.88, 0.69));
    // drawPath also fills, closing an open path to do so; without this the tick would be painted
    // as a triangle too.
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
  } else if (name == "chart.line.uptrend.xyaxis") {
    p.drawLine(u.p(0.1, 0.08), u.p(0.1, 0.9));
    p.drawLine(u.p(0.1, 0.9), u.p(0.92, 0.9));
    QPainterPath trend;
    trend.moveTo(u.p(0.24, 0.7));
    trend.lineTo(u.p(0.44, 0.48));
    trend.lineTo(u.p(0.6, 0.6));
    trend.lineTo(u.p(0.88, 0.24));
    // The brush is still empty here, so the open line is stroked and the area it spans stays
    // unfilled.
    p.drawPath(trend);
  } else if (name == "wrench.and.screwdriver.fill") {
    p.setPen(QPen(ink, u.s(0.14), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(u.p(0.22, 0.22), u.p(0.78, 0.78));
    p.drawLine(u.p(0.78, 0.22), u.p(0.36, 0.64));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(u.rect(0.06, 0.06, 0.3, 0.3));
    p.drawRoundedRect(u.rect(0.12, 0.62, 0.28, 0.28), u.s(0.06), u.s(0.06));
  } else if (name == "dollarsign.circle.fill") {
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(u.rect(0.04, 0.04, 0.92, 0.92));
    QFont font;
    // The size is cut to whole pixels: a side of 22 gives 14.08, so 14.
    font.setPixelSize(int(u.s(0.64)));
    font.setBold(true);
    p.setFont(font);
    p.setPen(paper);
    p.drawText(u.r, Qt::AlignCenter, "$");
  } else if (name == "flag.fill") {
    p.drawLine(u.p(0.2, 0.08), u.p(0.2, 0.94));
    QPainterPath flag;
    flag.moveTo(u.p(0.2, 0.1));
    flag.cubicTo(u.p(0.45, 0.02), u.p(0.6, 0.22), u.p(0.86, 0.12));
    flag.lineTo(u.p(0.86, 0.56));
    // The lower edge is the upper one moved down by 0.44 and traced backwards, which keeps the
    // cloth equally high along the wave.
    flag.cubicTo(u.p(0.6, 0.66), u.p(0.45, 0.46), u.p(0.2, 0.54));
    flag.closeSubpath();
    p.fillPath(flag, ink);
  } else if (name == "text.book.closed.fill") {
    QPainterPath book;
    book.addRoundedRect(u.rect(0.16, 0.06, 0.68, 0.88), u.s(0.08), u.s(0.08));
    p.fillPath(book, ink);
    textLines(p, u, paper, 0.34, 0.7, 0.24, 2);
    p.setPen(QPen(paper, u.s(0.04)));
    p.drawLine(u.p(0.26, 0.1), u.p(0.26, 0.9));
  } else if (name == "person.2.fill") {
    // Both figures are in ink, so where their shoulders overlap they merge into one silhouette.
    person(p, u, 0.66, 0.14, 0.6, ink);
    person(p, u, 0.34, 0.22, 0.66, ink);
  } else if (name == "rectangle.inset.filled.and.person.filled") {
    p.setPen(QPen(ink, u.s(0.07)));
    p.drawRoundedRect(u.rect(0.22, 0.08, 0.72, 0.52), u.s(0.06), u.s(0.06));
    // The frame's stroke reaches in to 0.255, which leaves a thin gap before the filled inset at
    // 0.3.
    p.fillRect(u.rect(0.3, 0.16, 0.56, 0.36), ink);
    person(p, u, 0.22, 0.5, 0.46, ink);
  } else if (name == "briefcase.fill") {
    p.setPen(QPen(ink, u.s(0.08)));
    p.drawRoundedRect(u.rect(0.34, 0.12, 0.32, 0.2), u.s(0.05), u.s(0.05));
    QPainterPath body;
    body.addRoundedRect(u.rect(0.08, 0.28, 0.84, 0.6), u.s(0.1), u.s(0.1));
    // The body starts at 0.28 and covers the lower edge of the handle, which ends at 0.32, so the
    // handle shows as a loop on top.
    p.fillPath(body, ink);
  } else if (name == "building.columns.fill") {
    QPainterPath roof;
    roof.moveTo(u.p(0.5, 0.06));
    roof.lineTo(u.p(0.94, 0.3));
    roof.lineTo(u.p(0.06, 0.3));
    roof.closeSubpath();
    p.fillPath(roof, ink);
    for (double x : {0.16, 0.4, 0.64})
      p.fillRect(u.rect(x, 0.36, 0.14, 0.42), ink);
    p.fillRect(u.rect(0.06, 0.82, 0.88, 0.1), ink);
  } else if (name == "car.fill") {
    QPainterPath body;
    body.moveTo(u.p(0.06, 0.72));
    body.lineTo(u.p(0.06, 0.5));
    body.lineTo(u.p(0.2, 0.46));
    body.lineTo(u.p(0.3, 0.24));
    body.lineTo(u.p(0.7, 0.24));
    body.lineTo(u.p(0.8, 0.46));
    body.lineTo(u.p(0.94, 0.5));
    body.lineTo(u.p(0.94, 0.72));
    body.closeSubpath();
    p.fillPath(body, ink);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The wheels reach down to 0.84, below the body's edge at 0.72.
    p.drawEllipse(u.rect(0.14, 0.64, 0.2, 0.2));
    p.drawEllipse(u.rect(0.66, 0.64, 0.2, 0.2));
  } else if (name == "door.left.hand.open") {
    p.setPen(QPen(ink, u.s(0.07)));
    p.drawRect(u.rect(0.2, 0.06, 0.6, 0.86));
    QPainterPath door;
    door.moveTo(u.p(0.2, 0.06));
    door.lineTo(u.p(0.56, 0.16));
    // The free edge ends at 0.98, below the frame's 0.92, which makes the leaf look swung open.
    door.lineTo(u.p(0.56, 0.98));
    door.lineTo(u.p(0.2, 0.92));
    door.closeSubpath();
    p.fillPath(door, ink);
  } else if (name == "checkmark.shield.fill") {
    QPainterPath shield;
    shield.moveTo(u.p(0.5, 0.04));
    shield.lineTo(u.p(0.88, 0.18));
    shield.cubicTo(u.p(0.88, 0.62), u.p(0.7, 0.84), u.p(0.5, 0.96));
    // Mirrors the right side about x = 0.5 (0.88 becomes 0.12, 0.7 becomes 0.3); change both sides
    // together.
    shield.cubicTo(u.p(0.3, 0.84), u.p(0.12, 0.62), u.p(0.12, 0.18));
    shield.closeSubpath();
    p.fillPath(shield, ink);
    p.setPen(QPen(paper, u.s(0.08), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(u.p(0.32, 0.5));
    tick.lineTo(u.p(0.45, 0.63));
    tick.lineTo(u.p(0.68, 0.36));
    p.drawPath(tick);
  } else if (name == "megaphone.fill") {
    QPainterPath horn;
    horn.moveTo(u.p(0.1, 0.4));
    horn.lineTo(u.p(0.78, 0.12));
    horn.lineTo(u.p(0.78, 0.82));
    horn.lineTo(u.p(0.1, 0.6));
    horn.closeSubpath();
    p.fillPath(horn, ink);
    p.drawLine(u.p(0.28, 0.64), u.p(0.36, 0.9));
  } else if (name == "arrow.triangle.2.circlepath") {
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arcs
    // cover 30 to 180 and 210 to 360 degrees, leaving two gaps of 30 degrees.
    p.drawArc(u.rect(0.14, 0.14, 0.72, 0.72), 30 * 16, 150 * 16);
    p.drawArc(u.rect(0.14, 0.14, 0.72, 0.72), 210 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    QPainterPath a;
    a.moveTo(u.p(0.72, 0.12));
    a.lineTo(u.p(0.9, 0.34));
    a.lineTo(u.p(0.66, 0.38));
    a.closeSubpath();
    // The first arrowhead turned by half a circle: each point (x, y) becomes (1 - x, 1 - y).
    QPainterPath b;
    b.moveTo(u.p(0.28, 0.88));
    b.lineTo(u.p(0.1, 0.66));
    b.lineTo(u.p(0.34, 0.62));
    b.closeSubpath();
    p.drawPath(a);
    p.drawPath(b);
  } else if (name == "person.text.rectangle") {
    p.setPen(QPen(ink, u.s(0.07)));
    p.drawRoundedRect(u.rect(0.04, 0.16, 0.92, 0.68), u.s(0.1), u.s(0.1));
    person(p, u, 0.3, 0.3, 0.4, ink);
    // person() has switched the pen off, so it is set again for the text lines.
    p.setPen(QPen(ink, u.s(0.07), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(u.p(0.54, 0.4), u.p(0.82, 0.4));
    p.drawLine(u.p(0.54, 0.58), u.p(0.76, 0.58));
  }
}

} // namespace

// Looks in the same two places as draw, in the same order. Comparing as string_view compares the
// characters, not the pointers of the literals.
bool OutputTypeSymbol::isKnown(std::string_view name) {
  for (std::string_view here : drawnHere)
    if (here == name)
      return true;
  return SymbolGlyph::isKnown(name);
}

void OutputTypeSymbol::draw(QPainter& painter, std::string_view name, const QRectF& box,
                            double points, const QColor& color) {
  bool here = false;
  for (std::string_view n : drawnHere)
    here = here || n == name;
  if (!here)
    return SymbolGlyph::draw(painter, name, box, points, QFont::Medium, color);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The box supplies just the centre; the size comes from points. With 20 points the side is 22,
  // so in a 40 by 30 box at the origin the square runs from (9, 4) to (31, 26). A box smaller than
  // the side is overdrawn.
  const double side = points * 1.1;
  const Unit unit{QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side)};
  drawHere(painter, name, unit, color);
  painter.restore();
}

} // namespace orv
