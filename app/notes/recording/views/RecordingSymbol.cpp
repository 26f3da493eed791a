/*
 * Draws a symbol chosen by name with plain painter calls, sized by `points` and centred in the
 * given box. Names without a branch here are passed to the shared glyph set. The icon function
 * runs the same drawing on a transparent pixmap, so menus and buttons show the same shapes.
 */
#include "app/notes/recording/views/RecordingSymbol.h"

#include "app/dictation/take/views/SymbolGlyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace orv {
namespace {

// Draws a formatting letter that shows its own style. The font is 15 % larger than the symbol
// size, and the text is centred in the whole box, not in the symbol's square.
void letter(QPainter& p, const QRectF& box, double points, const QString& text, bool bold,
            bool italic, bool underline, bool strike, const QColor& color) {
  QFont f;
  f.setPixelSize(qRound(points * 1.15));
  f.setBold(bold);
  f.setItalic(italic);
  f.setUnderline(underline);
  f.setStrikeOut(strike);
  f.setFamily("serif");
  p.setFont(f);
  p.setPen(color);
  p.drawText(box, Qt::AlignCenter, text);
}

// Adds a four-pointed star of radius `r`. Each side is a curve with the centre as its control
// point, which pulls it inwards between the tips. It uses the painter's current pen and brush, so
// callers set a fill and no outline first.
void sparkle(QPainter& p, QPointF c, double r) {
  QPainterPath path;
  path.moveTo(c.x(), c.y() - r);
  path.quadTo(c, QPointF(c.x() + r, c.y()));
  path.quadTo(c, QPointF(c.x(), c.y() + r));
  path.quadTo(c, QPointF(c.x() - r, c.y()));
  path.quadTo(c, QPointF(c.x(), c.y() - r));
  p.drawPath(path);
}

} // namespace

// The outlines are given as fractions of `s` inside a square centred in the box, so they scale
// with the size and ignore the box's proportions. `weight` only matters for names handed on to the
// shared glyph set.
void RecordingSymbol::draw(QPainter& p, std::string_view name, const QRectF& box, double points,
                           QFont::Weight weight, const QColor& color) {
  const double s = points;
  const QPointF c = box.center();
  const QRectF unit(c.x() - s / 2, c.y() - s / 2, s, s);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // The stroke grows with the symbol but never gets thinner than 1.2: size 18 gives 1.8, size 10
  // would give 1.0 and gets 1.2.
  QPen pen(color, std::max(1.2, s / 10), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  if (name == "bold") {
    letter(p, box, s, "B", true, false, false, false, color);
  } else if (name == "italic") {
    letter(p, box, s, "I", false, true, false, false, color);
  } else if (name == "underline") {
    letter(p, box, s, "U", false, false, true, false, color);
  } else if (name == "strikethrough") {
    letter(p, box, s, "S", false, false, false, true, color);
  } else if (name == "list.number") {
    QFont f;
    f.setPixelSize(qRound(s * 0.42));
    f.setBold(true);
    p.setFont(f);
    for (int i = 0; i < 3; ++i) {
      // The rows are centred at 0.2, 0.5 and 0.8 of the height, with the digit in the left 30 %
      // and its line starting at 40 %.
      const double y = unit.top() + s * (0.2 + 0.3 * i);
      p.drawText(QRectF(unit.left(), y - s * 0.2, s * 0.3, s * 0.4), Qt::AlignCenter,
                 QString::number(i + 1));
      p.drawLine(QPointF(unit.left() + s * 0.4, y), QPointF(unit.right(), y));
    }
  } else if (name == "doc.on.doc") {
    p.drawRoundedRect(QRectF(unit.left() + s * 0.3, unit.top(), s * 0.6, s * 0.7), 2, 2);
    p.drawRoundedRect(QRectF(unit.left() + s * 0.1, unit.top() + s * 0.25, s * 0.6, s * 0.7), 2, 2);
  } else if (name == "square.and.arrow.down") {
    // The tray's top edge stays open between 0.3 and 0.7 of the width, where the arrow comes down
    // into it.
    QPainterPath tray;
    tray.moveTo(unit.left() + s * 0.3, unit.top() + s * 0.4);
    tray.lineTo(unit.left() + s * 0.1, unit.top() + s * 0.4);
    tray.lineTo(unit.left() + s * 0.1, unit.bottom());
    tray.lineTo(unit.right() - s * 0.1, unit.bottom());
    tray.lineTo(unit.right() - s * 0.1, unit.top() + s * 0.4);
    tray.lineTo(unit.right() - s * 0.3, unit.top() + s * 0.4);
    p.drawPath(tray);
    p.drawLine(QPointF(c.x(), unit.top()), QPointF(c.x(), unit.top() + s * 0.7));
    p.drawLine(QPointF(c.x() - s * 0.18, unit.top() + s * 0.52),
               QPointF(c.x(), unit.top() + s * 0.7));
    p.drawLine(QPointF(c.x() + s * 0.18, unit.top() + s * 0.52),
               QPointF(c.x(), unit.top() + s * 0.7));
  } else if (name == "wand.and.stars") {
    p.drawLine(QPointF(unit.left() + s * 0.1, unit.bottom() - s * 0.1),
               QPointF(unit.left() + s * 0.65, unit.top() + s * 0.35));
    // The wand needs the stroke, the stars a fill without outline, so the painter switches between
    // them.
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    sparkle(p, QPointF(unit.left() + s * 0.75, unit.top() + s * 0.2), s * 0.2);
    sparkle(p, QPointF(unit.left() + s * 0.3, unit.top() + s * 0.2), s * 0.12);
    sparkle(p, QPointF(unit.right() - s * 0.1, unit.top() + s * 0.6), s * 0.12);
  } else if (name == "arrow.counterclockwise") {
    const QRectF ring = unit.adjusted(s * 0.12, s * 0.12, -s * 0.12, -s * 0.12);
    // From 100 degrees the arc runs 280 degrees counterclockwise to 20 degrees, leaving an
    // 80-degree gap at the upper right.
    p.drawArc(ring, 100 * 16, 280 * 16);
    // The tip sits at the arc's start, 10 degrees left of the top. Its height is taken as the
    // ring's top edge, which at size 18 is only about 0.1 off the true point. Both strokes lead
    // back to the right, so the head points left, along the counterclockwise direction.
    const QPointF tip(ring.center().x() - std::sin(10 * M_PI / 180) * ring.width() / 2, ring.top());
    p.drawLine(tip, tip + QPointF(s * 0.2, -s * 0.1));
    p.drawLine(tip, tip + QPointF(s * 0.15, s * 0.18));
  } else if (name == "doc.plaintext") {
    p.drawRoundedRect(QRectF(unit.left() + s * 0.15, unit.top(), s * 0.7, s), 2, 2);
    for (int i = 0; i < 3; ++i) {
      const double y = unit.top() + s * (0.3 + 0.2 * i);
      p.drawLine(QPointF(unit.left() + s * 0.3, y), QPointF(unit.right() - s * 0.3, y));
    }
  } else if (name == "sparkles") {
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    sparkle(p, QPointF(c.x() - s * 0.1, c.y() + s * 0.1), s * 0.35);
    sparkle(p, QPointF(c.x() + s * 0.3, c.y() - s * 0.3), s * 0.17);
  } else if (name == "plus.circle") {
    p.drawEllipse(unit.adjusted(s * 0.05, s * 0.05, -s * 0.05, -s * 0.05));
    p.drawLine(QPointF(c.x() - s * 0.22, c.y()), QPointF(c.x() + s * 0.22, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - s * 0.22), QPointF(c.x(), c.y() + s * 0.22));
  } else {
    // Restoring first hands the glyph set the painter as the caller left it; the return then skips
    // the restore at the end, keeping save and restore paired.
    p.restore();
    return SymbolGlyph::draw(p, name, box, points, weight, color);
  }
  p.restore();
}

QIcon RecordingSymbol::icon(std::string_view name, const QColor& color) {
  QPixmap pixmap(32, 32);
  // A new pixmap's content is undefined until it is filled.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  draw(p, name, QRectF(0, 0, 32, 32), 22, QFont::Medium, color);
  // Painting has to end before the pixmap is handed to the icon.
  p.end();
  return QIcon(pixmap);
}

} // namespace orv
