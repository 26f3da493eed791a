#pragma once

#include <QColor>

namespace orv {

// The style step's own colours, shared by its stage and its picker column (the accent is the
// onboarding's).
struct StyleStepColors {
  static QColor bubbleFill(); // (0.07, 0.07, 0.09)
  static QColor rowFill();    // (0.11, 0.11, 0.13)
  static QColor hairline();   // white at 10 %
  static QColor mutedLabel(); // (0.65, 0.65, 0.7)
};

} // namespace orv
