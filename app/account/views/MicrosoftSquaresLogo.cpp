/*
 * Paints the four squares, either as a fixed-size widget or through a static function that draws
 * with a given painter at a given origin.
 */
#include "app/account/views/MicrosoftSquaresLogo.h"

#include <QColor>
#include <QPainter>
#include <cmath>

namespace orv {

MicrosoftSquaresLogo::MicrosoftSquaresLogo(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TranslucentBackground);
}

QSize MicrosoftSquaresLogo::sizeHint() const {
  // Rounds 17.5 up to 18, so the mark fits; paintEvent() then leaves 0.25 on each side.
  int side = static_cast<int>(std::ceil(frame));
  return {side, side};
}

void MicrosoftSquaresLogo::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint(painter, QPointF((width() - frame) / 2, (height() - frame) / 2));
}

void MicrosoftSquaresLogo::paint(QPainter& painter, QPointF origin) {
  // Top row red then green, bottom row blue then yellow.
  static const QColor colours[4] = {
      QColor::fromRgbF(0.949f, 0.314f, 0.133f),
      QColor::fromRgbF(0.498f, 0.729f, 0.0f),
      QColor::fromRgbF(0.0f, 0.643f, 0.937f),
      QColor::fromRgbF(1.0f, 0.725f, 0.0f),
  };
  for (int i = 0; i < 4; ++i) {
    // For i = 3 the corner is (9.5, 9.5), and the square ends at 17.5, the frame's edge.
    QPointF corner = origin + QPointF((i % 2) * (square + gap), (i / 2) * (square + gap));
    painter.fillRect(QRectF(corner, QSizeF(square, square)), colours[i]);
  }
}

} // namespace orv
