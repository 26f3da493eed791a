/*
 * Turns press changes into a springing label scale. A repeated report of the same state is
 * dropped, so it can't restart the spring.
 */
#include "app/onboarding/flow/StickerPressStyle.h"

namespace orv {

double StickerPressStyle::targetScale(bool pressed, bool reduceMotion) {
  return pressed && !reduceMotion ? 0.94 : 1;
}

void StickerPressStyle::setPressed(bool pressed, TimePoint now, bool reduceMotion) {
  if (pressed == pressed_)
    return;
  pressed_ = pressed;
  scale_.animate(targetScale(pressed, reduceMotion), TimingCurve::spring(0.18, 0.9), now,
                 reduceMotion);
}

} // namespace orv
