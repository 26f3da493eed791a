/*
 * Paints a handful of symbols as shapes in a unit square centred in the given box, and passes any
 * other name on to SymbolGlyph. The painter is saved and restored around the drawing, so the
 * caller gets back the pen, brush and hints it had.
 */
#include "app/shell/views/LibrarySymbol.h"

#include "app/dictation/take/views/SymbolGlyph.h"

#include <QPainter>
#include <QPainterPath>

namespace orv {

void LibrarySymbol::draw(QPainter& p, std::string_view name, const QRectF& box, double points,
                         QFont::Weight weight, const QColor& color) {
  // A box of 30 by 20 gives s = 20 and starts the square 5 from the left, so a symbol is centred
  // and not stretched.
  const double s = std::min(box.width(), box.height());
  const QPointF o(box.center().x() - s / 2, box.center().y() - s / 2);
  auto at = [&](double x, double y) { return o + QPointF(x * s, y * s); };
  // Used by the bare exclamation mark: s = 20 gives a line of 3.2 when bold and 2 otherwise.
  const double stroke = std::max(1.2, s * (weight >= QFont::Bold ? 0.16 : 0.1));
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  if (name == "play.fill") {
    QPainterPath tri;
    tri.moveTo(at(0.22, 0.1));
    tri.lineTo(at(0.9, 0.5));
    tri.lineTo(at(0.22, 0.9));
    tri.closeSubpath();
    p.fillPath(tri, color);
  } else if (name == "pause.fill") {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(at(0.18, 0.1), at(0.4, 0.9)), s * 0.05, s * 0.05);
    p.drawRoundedRect(QRectF(at(0.6, 0.1), at(0.82, 0.9)), s * 0.05, s * 0.05);
  } else if (name == "exclamationmark") {
    p.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at(0.5, 0.1), at(0.5, 0.62));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(at(0.5, 0.86), stroke * 0.65, stroke * 0.65);
  } else if (name == "exclamationmark.circle") {
    p.setPen(QPen(color, std::max(1.0, s * 0.08)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(at(0.06, 0.06), at(0.94, 0.94)));
    p.setPen(QPen(color, std::max(1.2, s * 0.1), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at(0.5, 0.26), at(0.5, 0.56));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(at(0.5, 0.72), s * 0.06, s * 0.06);
  } else if (name == "square.grid.2x2") {
    p.setPen(QPen(color, std::max(1.2, s * 0.08)));
    p.setBrush(Qt::NoBrush);
    // Cells start at 0.08 and 0.56 and span 0.36, so they end at 0.44 and 0.92 with a gap of 0.12.
    for (double x : {0.08, 0.56})
      for (double y : {0.08, 0.56})
        p.drawRoundedRect(QRectF(at(x, y), at(x + 0.36, y + 0.36)), s * 0.06, s * 0.06);
  } else {
    SymbolGlyph::draw(p, name, box, points, weight, color);
  }
  p.restore();
}

} // namespace orv
