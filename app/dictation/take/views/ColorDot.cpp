/*
 * Rounds the diameter up for the widget's size, 6.5 giving 7, but paints the exact circle,
 * measured from the bottom: in a height of 12 it spans 5.5 to 12.
 */
#include "app/dictation/take/views/ColorDot.h"

#include <QPainter>

#include <cmath>

namespace orv {

ColorDot::ColorDot(double diameter, int height, QWidget* parent)
    : QWidget(parent), diameter_(diameter) {
  const int side = static_cast<int>(std::ceil(diameter));
  setFixedSize(side, height > 0 ? height : side);
}

void ColorDot::setColor(const QColor& color) {
  color_ = color;
  update();
}

void ColorDot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color_);
  p.drawEllipse(QRectF(0, height() - diameter_, diameter_, diameter_));
}

} // namespace orv
