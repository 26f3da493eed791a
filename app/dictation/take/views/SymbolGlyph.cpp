/*
 * Draws named symbols as vector shapes with QPainter, without a symbol font or image files. The
 * public draw call centres a square on the given box, sets a round pen and no brush, and passes a
 * unit-square mapping to drawKnown, which tries its own names and then five helper drawers in
 * turn. Each helper returns false, with the painter unchanged, for a name it does not have, and a
 * name nobody has becomes a small dot. Shapes rely on the pen and brush in force when they are
 * drawn, so the order of painter calls inside a branch matters.
 */
#include "app/dictation/take/views/SymbolGlyph.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace orv {
namespace {

// The names isKnown answers for. Drawing does not read this list, so a new symbol needs both an
// entry here and a branch in one of the drawers: with the entry alone it counts as known but draws
// as the dot, with the branch alone it draws but counts as unknown.
constexpr std::array known{"xmark",
                           "checkmark",
                           "checkmark.circle.fill",
                           "arrow.uturn.backward",
                           "arrow.right",
                           "arrow.left",
                           "return",
                           "terminal",
                           "arrow.clockwise",
                           "arrow.trianglehead.2.clockwise",
                           "exclamationmark.circle.fill",
                           "exclamationmark.triangle.fill",
                           "stop.fill",
                           "waveform.slash",
                           "app",
                           "envelope.fill",
                           "message.fill",
                           "list.bullet",
                           "doc.text.fill",
                           "desktopcomputer",
                           "person.3.fill",
                           "person.fill",
                           "star.fill",
                           "xmark.circle.fill",
                           "chevron.left",
                           "chevron.right",
                           "minus.circle",
                           "circle",
                           "mic.fill",
                           "keyboard",
                           "envelope",
                           "trash",
                           "globe",
                           "app.dashed",
                           "plus",
                           "chevron.down",
                           "ellipsis",
                           "star",
                           "slider.horizontal.3",
                           "puzzlepiece.extension",
                           "phone.fill",
                           "lock.fill",
                           "video.fill",
                           "person.2.fill",
                           "eye.fill",
                           "list.bullet.rectangle.fill",
                           "mic",
                           "gearshape",
                           "bell",
                           "paintbrush",
                           "person.2",
                           "person.crop.circle",
                           "questionmark.circle",
                           "exclamationmark.triangle",
                           "wave.3.right",
                           "textformat.abc",
                           "doc.text",
                           "bolt",
                           "calendar",
                           "calendar.badge.plus",
                           "folder.fill",
                           "checklist",
                           "note.text",
                           "bubble.left.fill",
                           "checkmark.circle",
                           "ellipsis.circle",
                           "paperclip",
                           "arrow.up.forward.app",
                           "waveform",
                           "arrow.down",
                           "bell.fill",
                           "flame.fill",
                           "doc.on.clipboard",
                           "rectangle.portrait.and.arrow.right",
                           "arrow.counterclockwise",
                           "arrow.counterclockwise.circle",
                           "info.circle",
                           "info.circle.fill",
                           "sparkles",
                           "envelope.badge",
                           "person.crop.circle.badge.plus",
                           "camera.fill",
                           "play.fill",
                           "trash.fill",
                           "g.circle.fill",
                           "m.circle.fill",
                           "plus.circle.fill"};

// Line width as a share of the glyph's size, growing with the font weight and never below 1. A
// Medium glyph of size 20 gets 2.4; a Normal one of size 8 would get 0.8 and is raised to 1.
double strokeFor(double size, QFont::Weight weight) {
  const double factor = weight >= QFont::Bold       ? 0.16
                        : weight >= QFont::DemiBold ? 0.14
                        : weight >= QFont::Medium   ? 0.12
                                                    : 0.10;
  return std::max(1.0, size * factor);
}

// Round caps also make drawPoint leave a round dot as wide as the pen, which the bullets and the
// dots of the question and exclamation marks depend on. The pen is a fresh solid one, so setting
// it also ends an earlier Qt::NoPen.
QPen roundPen(const QColor& c, double w) {
  QPen pen(c, w);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// Points in a unit square mapped into the glyph's square.
struct Frame {
  // The glyph's area in painter coordinates. A smaller Frame made from rect() of another one
  // places a whole shape inside part of a glyph, as the ticks in circles do.
  QRectF r;
  // With r at (10, 20) and 40 x 40 large, p(0.5, 0.25) is (30, 30). The y axis runs downwards, and
  // values outside 0 to 1 simply land outside the square.
  QPointF p(double x, double y) const {
    return {r.left() + x * r.width(), r.top() + y * r.height()};
  }
  // The first two numbers are the top left corner and the last two a width and height, not a
  // second corner.
  QRectF rect(double x, double y, double w, double h) const {
    return {p(x, y), QSizeF(w * r.width(), h * r.height())};
  }
};

// A filled triangle with its point at `tip`, facing `angle`. The angle is in radians with y
// downwards, so 0 faces right and positive angles turn clockwise on screen. The two back corners
// lie `size` away at 2.5 radians (about 143 degrees) to either side, which puts the back edge
// about 0.8 of `size` behind the tip.
void arrowHead(QPainter& painter, QPointF tip, double angle, double size) {
  QPainterPath head;
  head.moveTo(tip);
  head.lineTo(tip + QPointF(std::cos(angle + 2.5) * size, std::sin(angle + 2.5) * size));
  head.lineTo(tip + QPointF(std::cos(angle - 2.5) * size, std::sin(angle - 2.5) * size));
  head.closeSubpath();
  // The colour comes from the current pen, so callers must have set a pen of the right colour
  // before they call this.
  painter.fillPath(head, painter.pen().color());
}

// Strokes with the current pen. drawPath would also fill the open shape with the current brush, so
// callers need Qt::NoBrush in force.
void drawCheck(QPainter& painter, const Frame& f) {
  QPainterPath path;
  path.moveTo(f.p(0.12, 0.55));
  path.lineTo(f.p(0.4, 0.82));
  path.lineTo(f.p(0.9, 0.2));
  painter.drawPath(path);
}

// The outlined symbols of the settings pages; false for another name.
bool drawSettingsOutline(QPainter& painter, std::string_view name, const Frame& f) {
  if (name == "mic") {
    painter.drawRoundedRect(f.rect(0.34, 0.04, 0.32, 0.54), 0.16 * f.r.width(), 0.16 * f.r.width());
    // QPainter takes arc angles in sixteenths of a degree, counted anticlockwise from three
    // o'clock. Starting at 180 and spanning 180 gives the lower half, a cradle whose lowest point,
    // 0.24 + 0.5 = 0.74, is where the stem starts.
    painter.drawArc(f.rect(0.2, 0.24, 0.6, 0.5), 180 * 16, 180 * 16);
    painter.drawLine(f.p(0.5, 0.74), f.p(0.5, 0.92));
  } else if (name == "gearshape") {
    for (int i = 0; i < 8; ++i) {
      const double a = i * M_PI / 4;
      // Eight teeth, 45 degrees apart, run outwards from radius 0.3, which is the radius of the
      // larger ring below, so they sit on its edge.
      painter.drawLine(f.p(0.5 + 0.3 * std::cos(a), 0.5 + 0.3 * std::sin(a)),
                       f.p(0.5 + 0.44 * std::cos(a), 0.5 + 0.44 * std::sin(a)));
    }
    painter.drawEllipse(f.rect(0.2, 0.2, 0.6, 0.6));
    painter.drawEllipse(f.rect(0.38, 0.38, 0.24, 0.24));
  } else if (name == "bell") {
    QPainterPath bell;
    bell.moveTo(f.p(0.16, 0.76));
    bell.lineTo(f.p(0.84, 0.76));
    bell.cubicTo(f.p(0.72, 0.62), f.p(0.8, 0.12), f.p(0.5, 0.12));
    // The second curve ends on the first point, which closes the outline without closeSubpath.
    bell.cubicTo(f.p(0.2, 0.12), f.p(0.28, 0.62), f.p(0.16, 0.76));
    painter.drawPath(bell);
    painter.drawLine(f.p(0.42, 0.9), f.p(0.58, 0.9));
  } else if (name == "paintbrush") {
    painter.drawLine(f.p(0.88, 0.1), f.p(0.42, 0.56));
    painter.drawEllipse(f.rect(0.12, 0.56, 0.3, 0.3));
  } else if (name == "person.2") {
    painter.drawEllipse(f.rect(0.12, 0.14, 0.3, 0.3));
    // Only the upper half of the ellipse is drawn, so the shoulders end at 0.54 + 0.35 = 0.89
    // although the rectangle itself reaches 1.24, below the square.
    painter.drawArc(f.rect(0.02, 0.54, 0.5, 0.7), 0, 180 * 16);
    painter.drawEllipse(f.rect(0.56, 0.18, 0.26, 0.26));
    painter.drawArc(f.rect(0.5, 0.56, 0.44, 0.6), 0, 180 * 16);
  } else if (name == "person.crop.circle") {
    // The inset of 0.06 is half of the Medium stroke's 0.12, so the outer edge of a Medium ring
    // just touches the square. The other outlined circles use the same inset.
    painter.drawEllipse(f.rect(0.06, 0.06, 0.88, 0.88));
    painter.drawEllipse(f.rect(0.36, 0.22, 0.28, 0.28));
    // From 20 to 160 degrees: the top of the ellipse without its steep ends, which keeps the
    // shoulders inside the ring.
    painter.drawArc(f.rect(0.24, 0.58, 0.52, 0.4), 20 * 16, 140 * 16);
  } else if (name == "questionmark.circle") {
    painter.drawEllipse(f.rect(0.06, 0.06, 0.88, 0.88));
    // The hook starts at the lower right (-60 degrees), passes over the right and the top and ends
    // at the left (180 degrees). The short line below starts at 0.5, the bottom of the arc's
    // rectangle.
    painter.drawArc(f.rect(0.36, 0.24, 0.28, 0.26), -60 * 16, 240 * 16);
    painter.drawLine(f.p(0.5, 0.5), f.p(0.5, 0.6));
    painter.drawPoint(f.p(0.5, 0.74));
  } else if (name == "exclamationmark.triangle") {
    painter.drawPolygon(QPolygonF{f.p(0.5, 0.08), f.p(0.94, 0.88), f.p(0.06, 0.88)});
    painter.drawLine(f.p(0.5, 0.36), f.p(0.5, 0.6));
    painter.drawPoint(f.p(0.5, 0.74));
  } else if (name == "textformat.abc") {
    // Lowercase "abc" on one baseline: a bowl with its stem, a tall stem with its bowl, an
    // open curve.
    painter.drawEllipse(f.rect(0.0, 0.4, 0.28, 0.44));
    painter.drawLine(f.p(0.28, 0.4), f.p(0.28, 0.84));
    painter.drawLine(f.p(0.37, 0.1), f.p(0.37, 0.84));
    painter.drawEllipse(f.rect(0.37, 0.4, 0.28, 0.44));
    // Starting at 45 and spanning 270 degrees leaves a quarter open on the right, which makes the
    // "c".
    painter.drawArc(f.rect(0.72, 0.4, 0.28, 0.44), 45 * 16, 270 * 16);
  } else if (name == "wave.3.right") {
    // Three quarter arcs share the centre (0.2, 0.5) and open to the right. The largest reaches x
    // = 0.84; its rectangle begins at -0.44, but nothing is painted on that side.
    for (double r : {0.2, 0.42, 0.64})
      painter.drawArc(
          QRectF(f.p(0.2 - r, 0.5 - r), QSizeF(2 * r * f.r.width(), 2 * r * f.r.height())),
          -45 * 16, 90 * 16);
  } else {
    // Nothing has been painted or set on the painter by this point, so the next drawer in the
    // chain starts from the same state.
    return false;
  }
  return true;
}

// The follow-up views' symbols: app fallbacks, the find bolt and the screen's marks; false for
// another name.
bool drawFollowUpSymbol(QPainter& painter, std::string_view name, const Frame& f,
                        const QColor& color) {
  const QBrush fill(color);
  const double w = f.r.width();
  if (name == "bolt") {
    // drawPolygon closes the shape itself. No brush is set at this point, so the bolt is an
    // outline, and `fill` plays no part in it.
    painter.drawPolygon(QPolygonF{f.p(0.58, 0.04), f.p(0.2, 0.56), f.p(0.48, 0.56), f.p(0.4, 0.96),
                                  f.p(0.8, 0.42), f.p(0.52, 0.42)});
  } else if (name == "calendar" || name == "calendar.badge.plus") {
    painter.drawRoundedRect(f.rect(0.08, 0.14, 0.84, 0.78), 0.12 * w, 0.12 * w);
    painter.drawLine(f.p(0.08, 0.34), f.p(0.92, 0.34));
    painter.drawLine(f.p(0.3, 0.06), f.p(0.3, 0.2));
    painter.drawLine(f.p(0.7, 0.06), f.p(0.7, 0.2));
    // Both calendars share the sheet, the header line and the two rings; only this one adds the
    // plus below the header.
    if (name == "calendar.badge.plus") {
      painter.drawLine(f.p(0.5, 0.48), f.p(0.5, 0.8));
      painter.drawLine(f.p(0.34, 0.64), f.p(0.66, 0.64));
    }
  } else if (name == "folder.fill") {
    QPolygonF folder{f.p(0.04, 0.22), f.p(0.38, 0.22), f.p(0.46, 0.32),
                     f.p(0.96, 0.32), f.p(0.96, 0.86), f.p(0.04, 0.86)};
    QPainterPath path;
    path.addPolygon(folder);
    path.closeSubpath();
    // fillPath uses only the brush it is given and leaves the pen out, so the shape keeps its
    // exact size whatever the stroke width.
    painter.fillPath(path, fill);
  } else if (name == "checklist") {
    for (int i = 0; i < 3; ++i) {
      // Rows at 0.2, 0.5 and 0.8. Each tick gets its own Frame, 0.2 wide and centred on the row,
      // so drawCheck scales down to it while the pen keeps its full width.
      const double y = 0.2 + i * 0.3;
      drawCheck(painter, Frame{f.rect(0.04, y - 0.1, 0.2, 0.2)});
      painter.drawLine(f.p(0.38, y), f.p(0.94, y));
    }
  } else if (name == "note.text") {
    painter.drawRoundedRect(f.rect(0.08, 0.08, 0.84, 0.84), 0.14 * w, 0.14 * w);
    for (double y : {0.34, 0.5, 0.66})
      painter.drawLine(f.p(0.26, y), f.p(0.74, y));
  } else if (name == "bubble.left.fill") {
    QPainterPath bubble;
    bubble.addRoundedRect(f.rect(0.04, 0.1, 0.92, 0.66), 0.3 * w, 0.3 * w);
    bubble.moveTo(f.p(0.16, 0.6));
    bubble.lineTo(f.p(0.08, 0.94));
    bubble.lineTo(f.p(0.42, 0.74));
    painter.fillPath(bubble.simplified(), fill);
  } else if (name == "checkmark.circle") {
    painter.drawEllipse(f.rect(0.06, 0.06, 0.88, 0.88));
    // The tick fills the middle 0.48 of the square, clear of the ring. The brush is still empty
    // here, as drawCheck needs.
    drawCheck(painter, Frame{f.rect(0.26, 0.26, 0.48, 0.48)});
  } else if (name == "ellipsis.circle") {
    painter.drawEllipse(f.rect(0.06, 0.06, 0.88, 0.88));
    // The ring above needs the pen and an empty brush, the dots need the opposite, so the switch
    // has to come between them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    for (double x : {0.3, 0.5, 0.7})
      painter.drawEllipse(f.p(x, 0.5), 0.06 * w, 0.06 * w);
  } else if (name == "paperclip") {
    QPainterPath clip;
    clip.moveTo(f.p(0.66, 0.3));
    clip.lineTo(f.p(0.66, 0.74));
    // Path arcs take whole degrees, not sixteenths, and a negative sweep runs clockwise. This one
    // goes from the right side at (0.66, 0.77) round the bottom to (0.3, 0.77); arcTo first joins
    // the current point to the arc's start with a line.
    clip.arcTo(f.rect(0.3, 0.6, 0.36, 0.34), 0, -180);
    clip.lineTo(f.p(0.3, 0.2));
    // The upper bend runs from (0.3, 0.17) over the top to (0.58, 0.17). Being narrower than the
    // lower bend, it brings the wire back down inside the clip.
    clip.arcTo(f.rect(0.3, 0.04, 0.28, 0.26), 180, -180);
    clip.lineTo(f.p(0.58, 0.7));
    painter.drawPath(clip);
  } else if (name == "arrow.up.forward.app") {
    painter.drawRoundedRect(f.rect(0.06, 0.06, 0.88, 0.88), 0.2 * w, 0.2 * w);
    painter.drawLine(f.p(0.34, 0.66), f.p(0.68, 0.32));
    painter.drawPolyline(QPolygonF{f.p(0.42, 0.32), f.p(0.68, 0.32), f.p(0.68, 0.58)});
  } else {
    return false;
  }
  return true;
}

// The onboarding pages' symbols: the spoken-words wave, the result arrow and the streak rows'
// bell and flame; false for another name.
bool drawOnboardingSymbol(QPainter& painter, std::string_view name, const Frame& f,
                          const QColor& color) {
  if (name == "waveform") {
    const double heights[] = {0.3, 0.62, 0.9, 0.54, 0.76, 0.36};
    for (int i = 0; i < 6; ++i) {
      // Bars are centred on the middle line, from x = 0.1 to 0.1 + 5 * 0.16 = 0.9. The tallest,
      // 0.9, runs from 0.05 to 0.95. The loop count must match the length of `heights`.
      const double x = 0.1 + i * 0.16, h = heights[i];
      painter.drawLine(f.p(x, 0.5 - h / 2), f.p(x, 0.5 + h / 2));
    }
  } else if (name == "arrow.down") {
    painter.drawLine(f.p(0.5, 0.1), f.p(0.5, 0.88));
    painter.drawPolyline(QPolygonF{f.p(0.18, 0.56), f.p(0.5, 0.88), f.p(0.82, 0.56)});
  } else if (name == "bell.fill") {
    QPainterPath bell;
    bell.moveTo(f.p(0.12, 0.78));
    bell.lineTo(f.p(0.88, 0.78));
    bell.cubicTo(f.p(0.74, 0.62), f.p(0.82, 0.1), f.p(0.5, 0.1));
    bell.cubicTo(f.p(0.18, 0.1), f.p(0.26, 0.62), f.p(0.12, 0.78));
    // The clapper starts at 0.82, below the bell's base at 0.78, so a gap stays visible between
    // the two.
    bell.addEllipse(f.rect(0.4, 0.82, 0.2, 0.14));
    painter.fillPath(bell, QBrush(color));
  } else if (name == "flame.fill") {
    QPainterPath flame;
    flame.moveTo(f.p(0.5, 0.04));
    flame.cubicTo(f.p(0.6, 0.3), f.p(0.86, 0.42), f.p(0.84, 0.66));
    flame.cubicTo(f.p(0.82, 0.86), f.p(0.66, 0.96), f.p(0.5, 0.96));
    flame.cubicTo(f.p(0.3, 0.96), f.p(0.16, 0.84), f.p(0.16, 0.64));
    flame.cubicTo(f.p(0.16, 0.46), f.p(0.3, 0.4), f.p(0.34, 0.26));
    // The last curve returns to the starting point at the top, so the flame is closed.
    flame.cubicTo(f.p(0.44, 0.36), f.p(0.44, 0.2), f.p(0.5, 0.04));
    painter.fillPath(flame, QBrush(color));
  } else if (name == "doc.on.clipboard") {
    // A board with its clip, and a sheet lying on it.
    painter.drawRoundedRect(f.rect(0.14, 0.12, 0.56, 0.8), 0.08 * f.r.width(), 0.08 * f.r.width());
    painter.drawRoundedRect(f.rect(0.3, 0.04, 0.24, 0.14), 0.04 * f.r.width(), 0.04 * f.r.width());
    painter.drawRoundedRect(f.rect(0.42, 0.36, 0.48, 0.6), 0.06 * f.r.width(), 0.06 * f.r.width());
    for (double y : {0.56, 0.72})
      painter.drawLine(f.p(0.54, y), f.p(0.78, y));
  } else {
    return false;
  }
  return true;
}

// The meeting pages' filled symbols; false for another name.
bool drawMeetingPageSymbol(QPainter& painter, std::string_view name, const Frame& f,
                           const QColor& color, const QColor& cut) {
  const QBrush fill(color);
  if (name == "lock.fill") {
    // A body with a keyhole under an open-topped shackle.
    painter.setBrush(Qt::NoBrush);
    // The upper half of this ellipse ends at mid-height, 0.06 + 0.25 = 0.31, where the two
    // straight legs begin. The legs run to 0.46, a little past the body's top edge at 0.44, so
    // that no gap shows.
    painter.drawArc(f.rect(0.28, 0.06, 0.44, 0.5), 0, 180 * 16);
    painter.drawLine(f.p(0.28, 0.31), f.p(0.28, 0.46));
    painter.drawLine(f.p(0.72, 0.31), f.p(0.72, 0.46));
    QPainterPath body;
    body.addRoundedRect(f.rect(0.16, 0.44, 0.68, 0.52), 0.1 * f.r.width(), 0.1 * f.r.width());
    painter.fillPath(body, fill);
    // The shackle above needed the pen; the keyhole must not have an outline, which would enlarge
    // it in the symbol's colour.
    painter.setPen(Qt::NoPen);
    painter.setBrush(cut);
    // Both radii are taken from the width, which keeps the hole round.
    painter.drawEllipse(f.p(0.5, 0.66), 0.06 * f.r.width(), 0.06 * f.r.width());
  } else if (name == "video.fill") {
    // A camera body with the lens wedge on its right.
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(f.rect(0.02, 0.22, 0.64, 0.56), 0.12 * f.r.width(), 0.12 * f.r.width());
    painter.drawPolygon(
        QPolygonF{f.p(0.7, 0.44), f.p(0.98, 0.26), f.p(0.98, 0.74), f.p(0.7, 0.56)});
  } else if (name == "person.2.fill") {
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    for (double x : {0.32, 0.7}) {
      // The left person is larger and the right one smaller and lower. At x = 0.32 the shoulders
      // span 0.06 to 0.58, at x = 0.7 they span 0.48 to 0.92, so the two overlap and merge into
      // one silhouette.
      const double s = x < 0.5 ? 0.26 : 0.22;
      painter.drawEllipse(QPointF(f.p(x, x < 0.5 ? 0.3 : 0.34)), s * f.r.width() / 2,
                          s * f.r.height() / 2);
      // A half pie is the filled counterpart of the half arc: only the top half of the 0.74 high
      // rectangle is painted.
      painter.drawPie(f.rect(x - s, x < 0.5 ? 0.5 : 0.55, 2 * s, 0.74), 0, 180 * 16);
    }
  } else if (name == "eye.fill") {
    QPainterPath eye;
    eye.moveTo(f.p(0.02, 0.5));
    // A quadratic curve goes halfway to its control point, so the lids reach 0.26 and 0.74 rather
    // than 0.02 and 0.98. The iris of radius 0.17 still fits between them.
    eye.quadTo(f.p(0.5, 0.02), f.p(0.98, 0.5));
    eye.quadTo(f.p(0.5, 0.98), f.p(0.02, 0.5));
    painter.fillPath(eye, fill);
    painter.setPen(Qt::NoPen);
    // The eye is built in layers: the lens in the symbol's colour, the iris in the cut colour, the
    // pupil in the symbol's colour again. Each covers the middle of the one before, so the order
    // cannot change.
    painter.setBrush(cut);
    painter.drawEllipse(f.p(0.5, 0.5), 0.17 * f.r.width(), 0.17 * f.r.width());
    painter.setBrush(fill);
    painter.drawEllipse(f.p(0.5, 0.5), 0.09 * f.r.width(), 0.09 * f.r.width());
  } else if (name == "list.bullet.rectangle.fill") {
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(f.rect(0.02, 0.14, 0.96, 0.72), 0.12 * f.r.width(), 0.12 * f.r.width());
    painter.setBrush(cut);
    for (double y : {0.32, 0.5, 0.68}) {
      painter.drawEllipse(f.p(0.22, y), 0.045 * f.r.width(), 0.045 * f.r.width());
      // Starting at y - 0.03 with a height of 0.06 centres each bar on its bullet.
      painter.drawRect(f.rect(0.34, y - 0.03, 0.48, 0.06));
    }
  } else {
    return false;
  }
  return true;
}

// A four-pointed sparkle centred on `c` with arms `r` long.
QPainterPath sparkle(QPointF c, double r) {
  // Each side bows in towards the centre, but not all the way: the arms stay plump.
  const double k = 0.16 * r;
  QPainterPath star;
  // Starts at the top arm and goes clockwise. With r = 10 the control point is 1.6 from the centre
  // on each axis, and the side's midpoint lies at 3.3 on each axis; control points at the centre
  // itself would give 2.5 and thinner arms.
  star.moveTo(c + QPointF(0, -r));
  star.quadTo(c + QPointF(k, -k), c + QPointF(r, 0));
  star.quadTo(c + QPointF(k, k), c + QPointF(0, r));
  star.quadTo(c + QPointF(-k, k), c + QPointF(-r, 0));
  star.quadTo(c + QPointF(-k, -k), c + QPointF(0, -r));
  return star;
}

// An arc of `ring` turning anticlockwise from the top round to the top left, ending in a head.
void counterclockwiseArrow(QPainter& painter, const QRectF& ring, double head) {
  // The negative span draws clockwise from 120 degrees through 300 degrees and stops at 180, the
  // left side. That leaves a gap of 60 degrees at the upper left, next to the head.
  painter.drawArc(ring, 120 * 16, -300 * 16);
  const double a = 120 * M_PI / 180;
  // The arc's 120 degree end: half a radius left of the centre and about 0.87 of a radius above
  // it. The sine is subtracted because arc angles count upwards while y grows downwards.
  const QPointF tip(ring.center().x() + std::cos(a) * ring.width() / 2,
                    ring.center().y() - std::sin(a) * ring.height() / 2);
  // The head points along the arc's anticlockwise run: down and to the left at the top left.
  arrowHead(painter, tip, M_PI - 0.5, head);
}

// The settings pages' account, profile and plug-in symbols; false for another name.
bool drawAccountSymbol(QPainter& painter, std::string_view name, const Frame& f,
                       const QColor& color, double stroke, const QColor& cut) {
  const QBrush fill(color);
  const double w = f.r.width();
  if (name == "rectangle.portrait.and.arrow.right") {
    // A door frame open on its right, with an arrow leaving through the opening.
    painter.drawPolyline(QPolygonF{f.p(0.56, 0.28), f.p(0.56, 0.08), f.p(0.1, 0.08), f.p(0.1, 0.92),
                                   f.p(0.56, 0.92), f.p(0.56, 0.72)});
    // The shaft passes through the frame's opening between 0.28 and 0.72 and stops at 0.9, just
    // short of the tip at 0.92, so its round cap does not blunt the point.
    painter.drawLine(f.p(0.34, 0.5), f.p(0.9, 0.5));
    painter.drawPolyline(QPolygonF{f.p(0.74, 0.34), f.p(0.92, 0.5), f.p(0.74, 0.66)});
  } else if (name == "arrow.counterclockwise") {
    counterclockwiseArrow(painter, f.rect(0.14, 0.14, 0.72, 0.72), w * 0.26);
  } else if (name == "arrow.counterclockwise.circle") {
    painter.drawEllipse(f.rect(0.06, 0.06, 0.88, 0.88));
    // The thinner pen is set after the outer ring, which keeps the full stroke, and also supplies
    // the colour of the arrow's head.
    painter.setPen(roundPen(color, stroke * 0.8));
    counterclockwiseArrow(painter, f.rect(0.3, 0.3, 0.4, 0.4), w * 0.16);
  } else if (name == "info.circle" || name == "info.circle.fill") {
    const bool filled = name == "info.circle.fill";
    // On the filled disc the "i" is painted in the cut colour, on the outlined ring in the
    // symbol's own colour. The rest of the drawing is shared.
    const QColor mark = filled ? cut : color;
    if (filled) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(fill);
      // A filled disc has no stroke that could spill over, so it takes the whole square without
      // the ring's inset.
      painter.drawEllipse(f.r);
    } else {
      painter.drawEllipse(f.rect(0.06, 0.06, 0.88, 0.88));
    }
    painter.setPen(roundPen(mark, stroke * 0.9));
    painter.drawLine(f.p(0.5, 0.46), f.p(0.5, 0.74));
    painter.setPen(Qt::NoPen);
    painter.setBrush(mark);
    painter.drawEllipse(f.p(0.5, 0.28), 0.07 * w, 0.07 * w);
  } else if (name == "sparkles") {
    QPainterPath stars = sparkle(f.p(0.4, 0.58), 0.42 * w);
    stars.addPath(sparkle(f.p(0.78, 0.2), 0.22 * w));
    painter.fillPath(stars, fill);
  } else if (name == "envelope.badge") {
    // The corner radius is 2 painter units, not a share of the square, so the corners look rounder
    // on small glyphs than on large ones. The other envelope, document and screen shapes do the
    // same.
    painter.drawRoundedRect(f.rect(0.05, 0.24, 0.78, 0.58), 2, 2);
    painter.drawPolyline(QPolygonF{f.p(0.08, 0.3), f.p(0.44, 0.56), f.p(0.8, 0.3)});
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // The badge is painted last, over the envelope's upper right corner.
    painter.drawEllipse(f.p(0.84, 0.22), 0.15 * w, 0.15 * w);
  } else if (name == "person.crop.circle.badge.plus") {
    painter.drawEllipse(f.rect(0.04, 0.04, 0.8, 0.8));
    painter.drawEllipse(f.rect(0.32, 0.18, 0.24, 0.24));
    painter.drawArc(f.rect(0.2, 0.5, 0.48, 0.36), 20 * 16, 140 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(f.p(0.78, 0.78), 0.2 * w, 0.2 * w);
    // The disc had no outline; a pen has to be set again, now in the cut colour, for the plus to
    // appear on the disc. The plus lines run 0.1 each way from the centre and stay within its
    // radius of 0.2.
    painter.setPen(roundPen(cut, stroke * 0.8));
    painter.drawLine(f.p(0.78, 0.68), f.p(0.78, 0.88));
    painter.drawLine(f.p(0.68, 0.78), f.p(0.88, 0.78));
  } else if (name == "camera.fill") {
    // A body with its viewfinder hump on top and the lens cut out of it.
    QPainterPath body;
    body.addRoundedRect(f.rect(0.04, 0.26, 0.92, 0.62), 0.12 * w, 0.12 * w);
    body.addRoundedRect(f.rect(0.32, 0.14, 0.36, 0.2), 0.06 * w, 0.06 * w);
    painter.fillPath(body.simplified(), fill);
    painter.setPen(Qt::NoPen);
    painter.setBrush(cut);
    // The lens is a ring: a cut disc of radius 0.19 with a disc of 0.11 in the symbol's colour on
    // top, leaving 0.08 visible between them.
    painter.drawEllipse(f.p(0.5, 0.57), 0.19 * w, 0.19 * w);
    painter.setBrush(fill);
    painter.drawEllipse(f.p(0.5, 0.57), 0.11 * w, 0.11 * w);
  } else if (name == "play.fill") {
    QPainterPath triangle;
    triangle.moveTo(f.p(0.2, 0.1));
    triangle.lineTo(f.p(0.9, 0.5));
    triangle.lineTo(f.p(0.2, 0.9));
    triangle.closeSubpath();
    painter.fillPath(triangle, fill);
  } else if (name == "trash.fill") {
    painter.drawLine(f.p(0.12, 0.22), f.p(0.88, 0.22));
    painter.drawPolyline(QPolygonF{f.p(0.38, 0.22), f.p(0.4, 0.1), f.p(0.6, 0.1), f.p(0.62, 0.22)});
    QPainterPath bin;
    // The bin starts at 0.3, below the lid line at 0.22, so the two stay apart while the stroke is
    // thin.
    bin.addPolygon(QPolygonF{f.p(0.2, 0.3), f.p(0.27, 0.92), f.p(0.73, 0.92), f.p(0.8, 0.3)});
    bin.closeSubpath();
    painter.fillPath(bin, fill);
  } else if (name == "plus.circle.fill") {
    // The plus is cut out of the disc: what lies behind shows through it.
    QPainterPath disc;
    disc.addEllipse(f.r);
    QPainterPath plus;
    plus.setFillRule(Qt::WindingFill); // the bars' crossing is cut out too
    // Half the bar's thickness as a share of the square. A Medium stroke gives 0.12 * 0.6 = 0.072
    // and is raised to 0.08; Bold gives 0.096. On tiny glyphs the minimum stroke of 1 counts for
    // more: at width 5 it gives 0.2 * 0.6 = 0.12.
    const double arm = 0.27, half = std::max(0.08, stroke / w * 0.6);
    plus.addRect(QRectF(f.p(0.5 - arm, 0.5 - half), f.p(0.5 + arm, 0.5 + half)));
    plus.addRect(QRectF(f.p(0.5 - half, 0.5 - arm), f.p(0.5 + half, 0.5 + arm)));
    // Unlike the other filled circles, nothing is painted in the cut colour here; the plus is
    // missing from the filled path itself.
    painter.fillPath(disc.subtracted(plus.simplified()), fill);
  } else if (name == "g.circle.fill" || name == "m.circle.fill") {
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(f.r);
    QFont letter;
    // A width of 14 gives 8.12, rounded to 8. A pixel size must be above zero, hence the lower
    // bound of 1.
    letter.setPixelSize(std::max(1, int(std::lround(w * 0.58))));
    letter.setWeight(QFont::Bold);
    painter.setFont(letter);
    // Text is drawn with the pen, which was switched off for the disc.
    painter.setPen(cut);
    // The branch admits just two names, so the first character is enough to tell them apart.
    painter.drawText(f.r, Qt::AlignCenter, name.front() == 'g' ? "G" : "M");
  } else {
    return false;
  }
  return true;
}

// Tries its own names first, then the helper drawers in order; the first match ends the search. It
// expects the state draw() sets up: a round pen in `color` and an empty brush. Branches change
// both freely and do not put them back.
void drawKnown(QPainter& painter, std::string_view name, const Frame& f, const QColor& color,
               double stroke, const QColor& cut) {
  const QBrush fill(color);
  if (name == "xmark") {
    painter.drawLine(f.p(0.15, 0.15), f.p(0.85, 0.85));
    painter.drawLine(f.p(0.85, 0.15), f.p(0.15, 0.85));
  } else if (name == "checkmark") {
    drawCheck(painter, f);
  } else if (name == "chevron.left" || name == "chevron.right") {
    // One shape serves both directions by mirroring x: the left chevron has its tip at 0.28 and
    // its ends at 0.72, the right one the reverse.
    const double tip = name == "chevron.left" ? 0.28 : 0.72, back = 1 - tip;
    painter.drawPolyline(QPolygonF{f.p(back, 0.12), f.p(tip, 0.5), f.p(back, 0.88)});
  } else if (name == "minus.circle") {
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(f.rect(0.06, 0.06, 0.88, 0.88));
    painter.drawLine(f.p(0.3, 0.5), f.p(0.7, 0.5));
  } else if (name == "circle") {
    painter.drawEllipse(f.rect(0.06, 0.06, 0.88, 0.88));
  } else if (name == "mic.fill") {
    painter.setBrush(fill);
    painter.setPen(Qt::NoPen);
    // The corner radius is half the width of 0.36, so the ends are full half circles.
    painter.drawRoundedRect(f.rect(0.32, 0.02, 0.36, 0.58), 0.18 * f.r.width(), 0.18 * f.r.width());
    painter.setPen(roundPen(color, stroke * 0.8));
    // The stand below is stroked only, so the brush used for the capsule is dropped along with the
    // change to a thinner pen.
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(f.rect(0.18, 0.2, 0.64, 0.56), 180 * 16, 180 * 16);
    painter.drawLine(f.p(0.5, 0.76), f.p(0.5, 0.94));
  } else if (name == "keyboard") {
    painter.setPen(roundPen(color, stroke * 0.7));
    painter.drawRoundedRect(f.rect(0.04, 0.2, 0.92, 0.6), 0.1 * f.r.width(), 0.1 * f.r.width());
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    for (int row = 0; row < 2; ++row)
      for (int key = 0; key < 5; ++key)
        painter.drawRect(f.rect(0.16 + key * 0.15, 0.32 + row * 0.14, 0.08, 0.07));
    // The space bar, below the second row, which ends at 0.46 + 0.07 = 0.53.
    painter.drawRect(f.rect(0.28, 0.62, 0.44, 0.06));
  } else if (name == "xmark.circle.fill") {
    painter.setBrush(fill);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(f.r);
    // The disc is painted without a pen; the cross then needs one in the cut colour and has to
    // follow the disc, or it would be covered.
    painter.setPen(roundPen(cut, stroke * 0.9));
    painter.drawLine(f.p(0.34, 0.34), f.p(0.66, 0.66));
    painter.drawLine(f.p(0.66, 0.34), f.p(0.34, 0.66));
  } else if (name == "checkmark.circle.fill" || name == "exclamationmark.circle.fill") {
    painter.setBrush(fill);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(f.r);
    painter.setPen(roundPen(cut, stroke * 0.9));
    // Needed for the tick: drawCheck's open path would otherwise be filled with the disc's brush.
    painter.setBrush(Qt::NoBrush);
    if (name == "checkmark.circle.fill") {
      drawCheck(painter, Frame{f.rect(0.22, 0.22, 0.56, 0.56)});
    } else {
      painter.drawLine(f.p(0.5, 0.24), f.p(0.5, 0.56));
      painter.drawPoint(f.p(0.5, 0.74));
    }
  } else if (name == "exclamationmark.triangle.fill") {
    QPainterPath tri;
    tri.moveTo(f.p(0.5, 0.05));
    tri.lineTo(f.p(0.97, 0.92));
    tri.lineTo(f.p(0.03, 0.92));
    tri.closeSubpath();
    painter.fillPath(tri, fill);
    painter.setPen(roundPen(cut, stroke * 0.9));
    // The line ends at 0.62 and the dot sits at 0.78, so the two stay separate marks despite their
    // round caps.
    painter.drawLine(f.p(0.5, 0.35), f.p(0.5, 0.62));
    painter.drawPoint(f.p(0.5, 0.78));
  } else if (name == "arrow.uturn.backward") {
    QPainterPath path;
    path.moveTo(f.p(0.2, 0.35));
    path.lineTo(f.p(0.62, 0.35));
    // A clockwise half turn from the top of the circle at (0.65, 0.35) to its bottom at (0.65,
    // 0.81), where the lower line carries on to the left.
    path.arcTo(f.rect(0.42, 0.35, 0.46, 0.46), 90, -180);
    path.lineTo(f.p(0.45, 0.81));
    painter.drawPath(path);
    // The tip lies at 0.1 while the line starts at 0.2. The head's back edge is near 0.1 + 0.8 *
    // 0.28 = 0.32, so it covers the line's round end.
    arrowHead(painter, f.p(0.1, 0.35), M_PI, f.r.width() * 0.28);
  } else if (name == "arrow.right") {
    painter.drawLine(f.p(0.12, 0.5), f.p(0.84, 0.5));
    painter.drawPolyline(QPolygonF{f.p(0.56, 0.2), f.p(0.86, 0.5), f.p(0.56, 0.8)});
  } else if (name == "arrow.left") {
    painter.drawLine(f.p(0.16, 0.5), f.p(0.88, 0.5));
    painter.drawPolyline(QPolygonF{f.p(0.44, 0.2), f.p(0.14, 0.5), f.p(0.44, 0.8)});
  } else if (name == "return") {
    painter.drawPolyline(QPolygonF{f.p(0.86, 0.18), f.p(0.86, 0.62), f.p(0.16, 0.62)});
    painter.drawPolyline(QPolygonF{f.p(0.4, 0.38), f.p(0.14, 0.62), f.p(0.4, 0.86)});
  } else if (name == "terminal") {
    painter.drawRoundedRect(f.rect(0.06, 0.14, 0.88, 0.72), f.r.width() * 0.14, f.r.width() * 0.14);
    painter.drawPolyline(QPolygonF{f.p(0.24, 0.36), f.p(0.4, 0.5), f.p(0.24, 0.64)});
    painter.drawLine(f.p(0.48, 0.66), f.p(0.72, 0.66));
  } else if (name == "arrow.clockwise" || name == "arrow.trianglehead.2.clockwise") {
    // Runs anticlockwise from 60 to 340 degrees, leaving a gap of 80 degrees on the right. The
    // head sits close to the 60 degree end and faces down into the gap, so the arrow reads as
    // clockwise.
    painter.drawArc(f.rect(0.15, 0.15, 0.7, 0.7), 60 * 16, 280 * 16);
    arrowHead(painter, f.p(0.72, 0.2), 0.9, f.r.width() * 0.26);
    // The second head is the first one turned by half a circle about the centre: (0.72, 0.2)
    // becomes (0.28, 0.8) and the angle grows by pi.
    if (name != "arrow.clockwise")
      arrowHead(painter, f.p(0.28, 0.8), 0.9 + M_PI, f.r.width() * 0.26);
  } else if (name == "stop.fill") {
    QPainterPath sq;
    sq.addRoundedRect(f.rect(0.12, 0.12, 0.76, 0.76), f.r.width() * 0.12, f.r.width() * 0.12);
    painter.fillPath(sq, fill);
  } else if (name == "waveform.slash") {
    const double heights[] = {0.3, 0.6, 0.9, 0.5, 0.25};
    for (int i = 0; i < 5; ++i) {
      // Five bars from x = 0.14 to 0.86, centred on the middle line like those of "waveform"; the
      // slash is laid over them in the same colour.
      const double x = 0.14 + i * 0.18, h = heights[i];
      painter.drawLine(f.p(x, 0.5 - h / 2), f.p(x, 0.5 + h / 2));
    }
    painter.drawLine(f.p(0.05, 0.05), f.p(0.95, 0.95));
  } else if (name == "app") {
    painter.drawRoundedRect(f.rect(0.1, 0.1, 0.8, 0.8), f.r.width() * 0.2, f.r.width() * 0.2);
  } else if (name == "app.dashed") {
    // Starts from the current pen to keep its colour, width and round caps. Dash lengths count in
    // pen widths: 1.5 on and 1.5 off, and the caps lengthen each dash by half a width at both
    // ends, so about 0.5 of a width stays open.
    QPen dashed = painter.pen();
    dashed.setDashPattern({1.5, 1.5});
    painter.setPen(dashed);
    painter.drawRoundedRect(f.rect(0.1, 0.1, 0.8, 0.8), f.r.width() * 0.2, f.r.width() * 0.2);
  } else if (name == "envelope") {
    painter.drawRoundedRect(f.rect(0.05, 0.2, 0.9, 0.6), 2, 2);
    painter.drawPolyline(QPolygonF{f.p(0.08, 0.25), f.p(0.5, 0.55), f.p(0.92, 0.25)});
  } else if (name == "trash") {
    painter.drawLine(f.p(0.12, 0.22), f.p(0.88, 0.22));
    painter.drawPolyline(QPolygonF{f.p(0.38, 0.22), f.p(0.4, 0.1), f.p(0.6, 0.1), f.p(0.62, 0.22)});
    painter.drawPolyline(
        QPolygonF{f.p(0.22, 0.22), f.p(0.28, 0.9), f.p(0.72, 0.9), f.p(0.78, 0.22)});
  } else if (name == "globe") {
    painter.drawEllipse(f.rect(0.08, 0.08, 0.84, 0.84));
    // The narrow ellipse has the same height as the globe and touches it at both poles, which
    // reads as a pair of meridians.
    painter.drawEllipse(f.rect(0.32, 0.08, 0.36, 0.84));
    painter.drawLine(f.p(0.08, 0.5), f.p(0.92, 0.5));
  } else if (name == "envelope.fill") {
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(f.rect(0.05, 0.2, 0.9, 0.6), 2, 2);
    // The envelope is a solid shape, so its flap shows only as a line in the cut colour painted
    // over it.
    painter.setPen(roundPen(cut, stroke * 0.7));
    painter.drawPolyline(QPolygonF{f.p(0.08, 0.25), f.p(0.5, 0.55), f.p(0.92, 0.25)});
  } else if (name == "message.fill") {
    QPainterPath bubble;
    bubble.addEllipse(f.rect(0.05, 0.1, 0.9, 0.7));
    bubble.moveTo(f.p(0.25, 0.7));
    bubble.lineTo(f.p(0.15, 0.95));
    bubble.lineTo(f.p(0.45, 0.76));
    painter.fillPath(bubble.simplified(), fill);
  } else if (name == "list.bullet") {
    for (int i = 0; i < 3; ++i) {
      const double y = 0.2 + i * 0.3;
      // A point has no length of its own; the bullet is the pen's round cap, as wide as the lines
      // beside it.
      painter.drawPoint(f.p(0.12, y));
      painter.drawLine(f.p(0.32, y), f.p(0.92, y));
    }
  } else if (name == "doc.text.fill") {
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(f.rect(0.18, 0.05, 0.64, 0.9), 2, 2);
    // The text lines are thinner than the glyph's normal stroke and in the cut colour, on top of
    // the filled sheet.
    painter.setPen(roundPen(cut, stroke * 0.6));
    for (double y : {0.35, 0.52, 0.69})
      painter.drawLine(f.p(0.3, y), f.p(0.7, y));
  } else if (name == "doc.text") {
    painter.drawRoundedRect(f.rect(0.18, 0.05, 0.64, 0.9), 2, 2);
    for (double y : {0.35, 0.52, 0.69})
      painter.drawLine(f.p(0.32, y), f.p(0.68, y));
  } else if (name == "desktopcomputer") {
    painter.drawRoundedRect(f.rect(0.05, 0.12, 0.9, 0.58), 2, 2);
    painter.drawLine(f.p(0.5, 0.7), f.p(0.5, 0.86));
    painter.drawLine(f.p(0.3, 0.88), f.p(0.7, 0.88));
  } else if (name == "person.3.fill") {
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    for (double x : {0.2, 0.5, 0.8}) {
      // The comparison with 0.5 is exact because x comes straight from the list above. The middle
      // person is larger and higher: shoulders from 0.24 to 0.76, against 0 to 0.4 and 0.6 to 1
      // for the outer two, so the three merge.
      const double s = x == 0.5 ? 0.26 : 0.2;
      painter.drawEllipse(QPointF(f.p(x, x == 0.5 ? 0.3 : 0.36)), s * f.r.width() / 2,
                          s * f.r.height() / 2);
      painter.drawPie(f.rect(x - s, x == 0.5 ? 0.5 : 0.55, 2 * s, 0.7), 0, 180 * 16);
    }
  } else if (name == "person.fill") {
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(f.rect(0.3, 0.06, 0.4, 0.4));
    // The visible upper half ends at 0.52 + 0.45 = 0.97, still inside the square.
    painter.drawPie(f.rect(0.1, 0.52, 0.8, 0.9), 0, 180 * 16);
  } else if (name == "star.fill" || name == "star") {
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
      // Ten corners, 36 degrees apart, alternate between the outer radius 0.48 and the inner 0.2.
      // Corner 0 is at -90 degrees, straight up with y downwards, which puts it at (0.5, 0.04).
      const double radius = i % 2 ? 0.2 : 0.48, angle = -M_PI / 2 + i * M_PI / 5;
      const QPointF p = f.p(0.5 + radius * std::cos(angle), 0.52 + radius * std::sin(angle));
      // A path needs a starting point, so corner 0 moves there and the other nine draw lines.
      i ? star.lineTo(p) : star.moveTo(p);
    }
    star.closeSubpath();
    if (name == "star") {
      painter.setPen(roundPen(color, stroke * 0.7));
      painter.drawPath(star);
    } else {
      painter.fillPath(star, fill);
    }
  } else if (name == "plus") {
    painter.drawLine(f.p(0.5, 0.12), f.p(0.5, 0.88));
    painter.drawLine(f.p(0.12, 0.5), f.p(0.88, 0.5));
  } else if (name == "chevron.down") {
    painter.drawPolyline(QPolygonF{f.p(0.14, 0.32), f.p(0.5, 0.68), f.p(0.86, 0.32)});
  } else if (name == "ellipsis") {
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    for (double x : {0.14, 0.5, 0.86})
      painter.drawEllipse(f.p(x, 0.5), 0.09 * f.r.width(), 0.09 * f.r.width());
  } else if (name == "slider.horizontal.3") {
    painter.setPen(roundPen(color, stroke * 0.8));
    const double knobs[] = {0.68, 0.32, 0.58};
    for (int i = 0; i < 3; ++i) {
      const double y = 0.2 + i * 0.3;
      painter.drawLine(f.p(0.06, y), f.p(0.94, y));
      // The knob is filled with opaque white, whatever the symbol's colour, and drawn after its
      // line so that the line does not show through it.
      painter.setBrush(QColor(255, 255, 255));
      painter.drawEllipse(f.p(knobs[i], y), 0.1 * f.r.width(), 0.1 * f.r.width());
    }
  } else if (name == "puzzlepiece.extension") {
    // A square piece with a knob on its top and one on its right.
    QPainterPath piece;
    piece.addRoundedRect(f.rect(0.1, 0.28, 0.62, 0.62), 0.08 * f.r.width(), 0.08 * f.r.width());
    piece.addEllipse(f.rect(0.3, 0.1, 0.22, 0.22));
    piece.addEllipse(f.rect(0.64, 0.48, 0.22, 0.22));
    painter.setPen(roundPen(color, stroke * 0.7));
    painter.drawPath(piece.simplified());
  } else if (name == "phone.fill") {
    // A handset on its back: two rounded ends joined by a curved grip.
    QPainterPath handset;
    handset.moveTo(f.p(0.2, 0.08));
    // The path follows the outer back of the handset to the lower right, cuts in across the ends
    // and returns along the inner side; closeSubpath draws the last edge back to the start.
    handset.cubicTo(f.p(0.02, 0.2), f.p(0.18, 0.62), f.p(0.4, 0.78));
    handset.cubicTo(f.p(0.62, 0.96), f.p(0.86, 0.98), f.p(0.92, 0.8));
    handset.lineTo(f.p(0.7, 0.62));
    handset.lineTo(f.p(0.58, 0.72));
    handset.cubicTo(f.p(0.46, 0.64), f.p(0.36, 0.54), f.p(0.28, 0.42));
    handset.lineTo(f.p(0.38, 0.3));
    handset.closeSubpath();
    painter.fillPath(handset, fill);
  } else if (!drawSettingsOutline(painter, name, f) &&
             !drawFollowUpSymbol(painter, name, f, color) &&
             !drawOnboardingSymbol(painter, name, f, color) &&
             !drawMeetingPageSymbol(painter, name, f, color, cut) &&
             !drawAccountSymbol(painter, name, f, color, stroke, cut)) {
    // Reached only after all five helpers have returned false. An unknown name thus still leaves a
    // visible mark, a dot 0.4 of the square wide, instead of an empty space.
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(f.rect(0.3, 0.3, 0.4, 0.4));
  }
}

} // namespace

// Exact, case-sensitive comparison of the whole text; "app" does not match "app.dashed". An empty
// name is not known.
bool SymbolGlyph::isKnown(std::string_view name) {
  for (const char* k : known)
    if (name == k)
      return true;
  return false;
}

void SymbolGlyph::draw(QPainter& painter, std::string_view name, const QRectF& box, double points,
                       QFont::Weight weight, const QColor& color) {
  // A symbol is about as tall as the font's cap height plus a little.
  const double size = points * 1.0;
  // Only the centre of `box` counts, not its size: a 20 x 20 box at the origin with 14 points
  // gives a square at (3, 3), 14 wide, and a glyph larger than the box extends past it.
  const QRectF square(box.center().x() - size / 2, box.center().y() - size / 2, size, size);
  const double stroke = strokeFor(size, weight);
  // The drawers change the pen, brush and font without restoring them; this pair with restore()
  // keeps that from the caller's painter.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The starting state every branch counts on: outlines work without further setup, and filled
  // shapes must choose their brush themselves.
  painter.setPen(roundPen(color, stroke));
  painter.setBrush(Qt::NoBrush);
  // Cut-outs in filled symbols show what lies behind as a clear line.
  const QColor cut = QColor(255, 255, 255, 230);
  drawKnown(painter, name, Frame{square}, color, stroke, cut);
  painter.restore();
}

} // namespace orv
