#pragma once

#include "app/onboarding/flow/StageCaption.h"

#include <QRectF>

class QPainter;

namespace orv {

// Draws a stage's caption: every beat stacked at the top-left of `frame`, 13 pt regular,
// white at 70 %, wrapped to the frame's width, each at its own opacity times `opacity`.
struct StageCaptionView {
  static void paint(QPainter& painter, const QRectF& frame, const StageCaption& caption,
                    double opacity = 1);
};

} // namespace orv
