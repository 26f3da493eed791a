#pragma once

#include "app/dictation/take/AnimatedValue.h"

namespace orv {

// A button that gives slightly under the finger: its label shrinks to 94 % while pressed,
// springing back on release; with reduced motion it keeps its size.
class StickerPressStyle {
public:
  static double targetScale(bool pressed, bool reduceMotion);

  void setPressed(bool pressed, TimePoint now, bool reduceMotion);
  double scale(TimePoint now) const { return scale_.value(now); }
  bool isMoving(TimePoint now) const { return !scale_.isSettled(now); }

private:
  bool pressed_ = false;
  AnimatedValue scale_{1};
};

} // namespace orv
