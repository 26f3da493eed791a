/*
 * Draws one symbol centred in a fixed 28 by 28 button, over a filled circle if the shape asks for
 * one. Clicking and the pressed state come from QAbstractButton; the paint code only reads them to
 * choose the symbol's opacity.
 */
#include "app/notes/recording/views/RecordingIconButton.h"

#include "app/notes/recording/views/RecordingPalette.h"
#include "app/notes/recording/views/RecordingSymbol.h"

#include <QPainter>

namespace orv {

RecordingIconButton::RecordingIconButton(std::string symbol, double points, QFont::Weight weight,
                                         Shape shape, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), points_(points), weight_(weight),
      shape_(shape) {
  setFixedSize(28, 28);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
}

void RecordingIconButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (shape_ == Shape::circle) {
    p.setPen(Qt::NoPen);
    p.setBrush(RecordingPalette::resolve(RecordingPalette::chipFill, *this));
    p.drawEllipse(QRectF(rect()));
  }
  // Disabled takes precedence over pressed: 0.4 when disabled, otherwise 0.6 while held down and
  // 1.0 at rest. The circle keeps its full strength.
  const double opacity = isEnabled() ? (isDown() ? 0.6 : 1.0) : 0.4;
  RecordingSymbol::draw(p, symbol_, QRectF(rect()), points_, weight_,
                        RecordingPalette::resolve(RecordingPalette::textSecondary, *this, opacity));
}

} // namespace orv
