/*
 * Paints a square button by hand: first a filled circle over the whole area if a circle colour was
 * given, then the symbol above it.
 */
#include "app/settings/views/FormattingSymbolButton.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"

#include <QPainter>

namespace orv {

FormattingSymbolButton::FormattingSymbolButton(std::string symbol, double points,
                                               QFont::Weight weight, PaletteColor colour,
                                               std::optional<PaletteColor> circle, int side,
                                               QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), points_(points), weight_(weight),
      colour_(colour), circle_(circle) {
  setFixedSize(side, side);
  setCursor(Qt::PointingHandCursor);
}

void FormattingSymbolButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Looked up at each paint, so both colours follow the light or dark look that holds when the
  // button is drawn.
  const bool dark = Palette::isDark(*this);
  if (circle_) {
    // The painter's default pen would draw an outline around the circle.
    painter.setPen(Qt::NoPen);
    painter.setBrush(circle_->resolved(dark));
    painter.drawEllipse(QRectF(rect()));
  }
  SymbolGlyph::draw(painter, symbol_, QRectF(rect()), points_, weight_, colour_.resolved(dark));
}

} // namespace orv
