/*
 * Draws a symbol in the accent colour, centred in a box: the flame as a path of its own, other
 * names through SymbolGlyph.
 */
#include "app/notch/views/StickerIcon.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"

#include <QPainterPath>

namespace orv {

void StickerIcon::draw(QPainter& painter, std::string_view fallbackSymbol, const QRectF& box) {
  const QColor accent = Palette::accent.resolved(true);
  // The side comes from the width alone, so a box 50 wide gives a square of 36 around the centre
  // whatever its height.
  const double s = box.width() * 0.72;
  const QRectF r(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
  if (fallbackSymbol != "flame.fill") {
    SymbolGlyph::draw(painter, fallbackSymbol, r, s, QFont::Normal, accent);
    return;
  }
  // A flame: a teardrop with a flickering tip.
  QPainterPath flame;
  const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
  // The outline starts at the tip, runs down the right side to the bottom and up the left side to
  // a second, lower point, then dips inward and returns to the tip, which closes the path.
  flame.moveTo(x + w * 0.55, y);
  flame.cubicTo(x + w * 0.62, y + h * 0.25, x + w, y + h * 0.42, x + w * 0.92, y + h * 0.72);
  flame.cubicTo(x + w * 0.86, y + h * 0.95, x + w * 0.62, y + h, x + w * 0.5, y + h);
  flame.cubicTo(x + w * 0.3, y + h, x + w * 0.08, y + h * 0.92, x + w * 0.08, y + h * 0.66);
  flame.cubicTo(x + w * 0.08, y + h * 0.45, x + w * 0.28, y + h * 0.38, x + w * 0.3, y + h * 0.2);
  flame.cubicTo(x + w * 0.42, y + h * 0.3, x + w * 0.45, y + h * 0.4, x + w * 0.45, y + h * 0.45);
  flame.cubicTo(x + w * 0.58, y + h * 0.32, x + w * 0.6, y + h * 0.15, x + w * 0.55, y);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(flame, accent);
  painter.restore();
}

} // namespace orv
