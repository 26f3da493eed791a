/*
 * Draws symbols by name, either with hand-made outlines kept here or, for other names, through
 * SymbolGlyph. For an own glyph the draw method centres a square in the box, sets a round-ended
 * pen and no brush, and then tries the card glyphs before the control glyphs. Shapes are given in
 * unit coordinates and mapped into that square, so they scale with the point size. The glyph
 * functions may change pen and brush, because the draw method restores the painter afterwards.
 */
#include "app/onboarding/mockups/meet/views/MeetGlyph.h"

#include "app/dictation/take/views/SymbolGlyph.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace orv {
namespace {

// The names drawn here instead of by SymbolGlyph. A name added to this list also needs a branch in
// one of the two glyph functions, or it draws nothing; a branch without an entry here is never
// reached.
constexpr std::array meetOwnGlyphs{"info.circle",
                                   "pencil",
                                   "mic.slash.fill",
                                   "doc.on.doc",
                                   "chevron.up",
                                   "video",
                                   "rectangle.badge.plus",
                                   "captions.bubble",
                                   "hand.raised",
                                   "phone.down.fill",
                                   "message",
                                   "square.grid.3x3.fill",
                                   "lock"};

// Points of a unit square mapped into the glyph's square.
struct MeetGlyphBox {
  QRectF r;
  QPointF p(double x, double y) const {
    return {r.left() + x * r.width(), r.top() + y * r.height()};
  }
  QRectF rect(double x, double y, double w, double h) const {
    return {p(x, y), QSizeF(w * r.width(), h * r.height())};
  }
  // Lengths scale by the width alone, which suits corner radii because the glyph's box is square.
  double len(double v) const { return v * r.width(); }
};

// Line thickness grows with size and weight but never drops below 1: 22 points at normal weight
// gives 1.98, while 10 points would give 0.9 and is raised to 1.
double meetStroke(double size, QFont::Weight weight) {
  const double factor = weight >= QFont::DemiBold ? 0.13 : weight >= QFont::Medium ? 0.11 : 0.09;
  return std::max(1.0, size * factor);
}

void meetMic(QPainter& painter, const MeetGlyphBox& f, const QColor& color, double stroke) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawRoundedRect(f.rect(0.32, 0.02, 0.36, 0.58), f.len(0.18), f.len(0.18));
  QPen pen(color, stroke * 0.8, Qt::SolidLine, Qt::RoundCap);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // QPainter counts angles in sixteenths of a degree, counter-clockwise from three o'clock.
  // Starting at 180 and sweeping 180 draws the lower half, a cradle whose lowest point, 0.76, is
  // where the stem begins.
  painter.drawArc(f.rect(0.18, 0.2, 0.64, 0.56), 180 * 16, 180 * 16);
  painter.drawLine(f.p(0.5, 0.76), f.p(0.5, 0.94));
}

void meetHandset(QPainter& painter, const MeetGlyphBox& f, const QColor& color) {
  // A handset lying down: a shallow arch with a heavier ear and mouth piece at each end.
  QPainterPath handset;
  handset.moveTo(f.p(0.04, 0.62));
  handset.cubicTo(f.p(0.02, 0.3), f.p(0.98, 0.3), f.p(0.96, 0.62));
  handset.lineTo(f.p(0.94, 0.74));
  handset.lineTo(f.p(0.7, 0.74));
  handset.lineTo(f.p(0.68, 0.58));
  handset.cubicTo(f.p(0.56, 0.52), f.p(0.44, 0.52), f.p(0.32, 0.58));
  handset.lineTo(f.p(0.3, 0.74));
  handset.lineTo(f.p(0.06, 0.74));
  handset.closeSubpath();
  // Fills the path without using the painter's pen, so the handset is solid and its size does not
  // depend on the stroke.
  painter.fillPath(handset, color);
}

void meetBubble(QPainter& painter, const MeetGlyphBox& f) {
  QPainterPath bubble;
  bubble.addRoundedRect(f.rect(0.06, 0.1, 0.88, 0.66), f.len(0.18), f.len(0.18));
  QPainterPath tail;
  tail.moveTo(f.p(0.22, 0.7));
  tail.lineTo(f.p(0.2, 0.92));
  tail.lineTo(f.p(0.44, 0.74));
  // Uniting the two shapes removes the edges where the tail enters the bubble, leaving one
  // continuous outline.
  painter.drawPath(bubble.united(tail));
}

// The outlines of the header and the notes card.
bool meetCardGlyph(QPainter& painter, std::string_view name, const MeetGlyphBox& f,
                   const QColor& color, double stroke) {
  if (name == "info.circle") {
    painter.drawEllipse(f.rect(0.06, 0.06, 0.88, 0.88));
    painter.drawLine(f.p(0.5, 0.44), f.p(0.5, 0.72));
    // The dot is filled rather than outlined, so its radius of 0.6 strokes is its full extent.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(f.p(0.5, 0.3), stroke * 0.6, stroke * 0.6);
  } else if (name == "pencil") {
    QPainterPath pencil;
    pencil.moveTo(f.p(0.14, 0.86));
    pencil.lineTo(f.p(0.18, 0.66));
    pencil.lineTo(f.p(0.7, 0.14));
    pencil.lineTo(f.p(0.86, 0.3));
    pencil.lineTo(f.p(0.34, 0.82));
    pencil.closeSubpath();
    painter.drawPath(pencil);
    painter.drawLine(f.p(0.6, 0.24), f.p(0.76, 0.4));
  } else if (name == "doc.on.doc") {
    painter.drawRoundedRect(f.rect(0.1, 0.26, 0.56, 0.68), f.len(0.08), f.len(0.08));
    // Nothing is filled, so the front sheet can't hide the rear one. The rear sheet is therefore
    // an open path that stops short of the front sheet on both ends.
    QPainterPath back;
    back.moveTo(f.p(0.3, 0.16));
    back.lineTo(f.p(0.3, 0.06));
    back.lineTo(f.p(0.9, 0.06));
    back.lineTo(f.p(0.9, 0.74));
    back.lineTo(f.p(0.76, 0.74));
    painter.drawPath(back);
  } else if (name == "lock") {
    painter.drawRoundedRect(f.rect(0.16, 0.44, 0.68, 0.5), f.len(0.08), f.len(0.08));
    // A sweep from 0 to 180 draws the upper half of the shackle, which ends at mid-height, 0.36;
    // the two lines carry it down to the body at 0.44.
    painter.drawArc(f.rect(0.3, 0.08, 0.4, 0.56), 0, 180 * 16);
    painter.drawLine(f.p(0.3, 0.36), f.p(0.3, 0.44));
    painter.drawLine(f.p(0.7, 0.36), f.p(0.7, 0.44));
  } else if (name == "message") {
    meetBubble(painter, f);
  } else {
    // No branch has touched the painter at this point, so the caller can go on to the control
    // glyphs with the pen and brush it set.
    return false;
  }
  return true;
}

void meetControlGlyph(QPainter& painter, std::string_view name, const MeetGlyphBox& f,
                      const QColor& color, double stroke) {
  if (name == "mic.slash.fill") {
    meetMic(painter, f, color, stroke);
    // The slash, cut out of the microphone by a clear edge on its upper side.
    painter.setPen(QPen(color, stroke * 0.9, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(f.p(0.12, 0.06), f.p(0.88, 0.94));
  } else if (name == "chevron.up") {
    painter.drawPolyline(QPolygonF{f.p(0.14, 0.66), f.p(0.5, 0.3), f.p(0.86, 0.66)});
  } else if (name == "video") {
    painter.drawRoundedRect(f.rect(0.04, 0.22, 0.62, 0.56), f.len(0.12), f.len(0.12));
    painter.drawPolygon(
        QPolygonF{f.p(0.68, 0.44), f.p(0.96, 0.26), f.p(0.96, 0.74), f.p(0.68, 0.56)});
  } else if (name == "rectangle.badge.plus") {
    // A screen to present to, with a plus badge at its top right.
    QPainterPath screen;
    // The outline starts at 0.6 along the top and ends halfway down the right side, leaving the
    // corner open for the plus.
    screen.moveTo(f.p(0.6, 0.16));
    screen.lineTo(f.p(0.12, 0.16));
    screen.cubicTo(f.p(0.06, 0.16), f.p(0.04, 0.18), f.p(0.04, 0.24));
    screen.lineTo(f.p(0.04, 0.78));
    screen.lineTo(f.p(0.96, 0.78));
    screen.lineTo(f.p(0.96, 0.5));
    painter.drawPath(screen);
    painter.drawLine(f.p(0.8, 0.04), f.p(0.8, 0.36));
    painter.drawLine(f.p(0.64, 0.2), f.p(0.96, 0.2));
  } else if (name == "captions.bubble") {
    meetBubble(painter, f);
    painter.drawLine(f.p(0.24, 0.36), f.p(0.5, 0.36));
    painter.drawLine(f.p(0.58, 0.36), f.p(0.76, 0.36));
    painter.drawLine(f.p(0.24, 0.52), f.p(0.4, 0.52));
    painter.drawLine(f.p(0.48, 0.52), f.p(0.76, 0.52));
  } else if (name == "hand.raised") {
    for (int i = 0; i < 4; ++i) {
      // Four fingers stand at 0.3, 0.44, 0.58 and 0.72, with the middle two reaching higher.
      const double x = 0.3 + i * 0.14, top = i == 1 || i == 2 ? 0.06 : 0.14;
      painter.drawLine(f.p(x, top), f.p(x, 0.52));
    }
    QPainterPath palm;
    palm.moveTo(f.p(0.3, 0.52));
    palm.lineTo(f.p(0.3, 0.72));
    palm.cubicTo(f.p(0.34, 0.9), f.p(0.5, 0.96), f.p(0.62, 0.94));
    palm.cubicTo(f.p(0.78, 0.92), f.p(0.72, 0.6), f.p(0.92, 0.46));
    // Begins a second subpath for the thumb, so no line joins it to the end of the palm's curve.
    palm.moveTo(f.p(0.3, 0.6));
    palm.lineTo(f.p(0.14, 0.46));
    painter.drawPath(palm);
  } else if (name == "phone.down.fill") {
    meetHandset(painter, f, color);
  } else if (name == "square.grid.3x3.fill") {
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Squares of 0.24 start at 0.06, 0.38 and 0.70, so the gaps are 0.08 and the grid ends at
    // 0.94, with equal margins.
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col)
        painter.drawRoundedRect(f.rect(0.06 + col * 0.32, 0.06 + row * 0.32, 0.24, 0.24),
                                f.len(0.05), f.len(0.05));
  }
}

} // namespace

bool MeetGlyph::isOwn(std::string_view name) {
  for (const char* own : meetOwnGlyphs)
    if (name == own)
      return true;
  return false;
}

void MeetGlyph::draw(QPainter& painter, std::string_view name, const QRectF& box, double points,
                     QFont::Weight weight, const QColor& color) {
  // Names such as "ellipsis" and "mic.fill" leave here before the painter is saved, so this return
  // needs no restore.
  if (!isOwn(name)) {
    SymbolGlyph::draw(painter, name, box, points, weight, color);
    return;
  }
  // The box only sets the centre; the size comes from `points`. A 22-point glyph in a 72 × 48 slot
  // gets a 22 × 22 square in its middle.
  const QRectF square(box.center().x() - points / 2, box.center().y() - points / 2, points, points);
  const double stroke = meetStroke(points, weight);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(color, stroke);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const MeetGlyphBox f{square};
  if (!meetCardGlyph(painter, name, f, color, stroke))
    meetControlGlyph(painter, name, f, color, stroke);
  painter.restore();
}

} // namespace orv
