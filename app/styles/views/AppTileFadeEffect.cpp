/*
 * Draws its source as a picture with a given opacity and scale, both changed together through
 * setState.
 */
#include "app/styles/views/AppTileFadeEffect.h"

#include <QPainter>

namespace orv {

void AppTileFadeEffect::setState(double opacity, double scale) {
  // Setting the same values again costs no repaint.
  if (opacity == opacity_ && scale == scale_)
    return;
  opacity_ = opacity;
  scale_ = scale;
  update();
}

void AppTileFadeEffect::draw(QPainter* painter) {
  if (opacity_ <= 0)
    return;
  QPoint offset;
  const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset);
  painter->save();
  // Multiplied, so an opacity already on the painter still counts.
  painter->setOpacity(painter->opacity() * std::min(1.0, opacity_));
  const QRectF bounds = boundingRectFor(sourceBoundingRect(Qt::LogicalCoordinates));
  // Scaling about the top centre keeps the upper edge in place.
  const QPointF anchor(bounds.center().x(), bounds.top());
  painter->translate(anchor);
  painter->scale(scale_, scale_);
  painter->translate(-anchor);
  painter->drawPixmap(offset, picture);
  painter->restore();
}

} // namespace orv
