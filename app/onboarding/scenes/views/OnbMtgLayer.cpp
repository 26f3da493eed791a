/*
 * Runs the content in design points by scaling the painter, then restores the painter's state.
 */
#include "app/onboarding/scenes/views/OnbMtgLayer.h"

#include <QPainter>

namespace orv {

void OnbMtgLayer::paint(QPainter& canvas) const {
  if (!content)
    return;
  canvas.save();
  canvas.scale(scale, scale);
  content(canvas, designFrame());
  canvas.restore();
}

} // namespace orv
