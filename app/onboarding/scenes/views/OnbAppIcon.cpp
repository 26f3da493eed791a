/*
 * Paints a small app icon as a rounded tile with a centred symbol, picking both colours and the
 * symbol by kind.
 */
#include "app/onboarding/scenes/views/OnbAppIcon.h"

#include "app/dictation/take/views/SymbolGlyph.h"

#include <QPainter>
#include <QPainterPath>

namespace orv {

// Anything other than gmail takes the second branch, here and in the two choices below, so a new
// kind needs all three changed.
QColor OnbAppIcon::tileColor() const {
  return kind == Kind::gmail ? QColor(Qt::white) : QColor("#25D366");
}

QColor OnbAppIcon::glyphColor() const {
  return kind == Kind::gmail ? QColor("#EA4335") : QColor(Qt::white);
}

const char* OnbAppIcon::glyph() const {
  return kind == Kind::gmail ? "envelope.fill" : "phone.fill";
}

void OnbAppIcon::paint(QPainter& p, QPointF topLeft) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF tile(topLeft, QSizeF(size, size));
  QPainterPath shape;
  shape.addRoundedRect(tile, cornerRadius(), cornerRadius());
  p.fillPath(shape, tileColor());
  SymbolGlyph::draw(p, glyph(), tile, glyphSize(), QFont::Bold, glyphColor());
  p.restore();
}

} // namespace orv
