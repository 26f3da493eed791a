/*
 * Derives a card's opacity and offset from one animated progress value. The first appear call
 * fixes the motion style and starts it; later calls change nothing.
 */
#include "app/onboarding/flow/CardEntrance.h"

#include "app/onboarding/flow/StickerMotion.h"

#include <algorithm>

namespace orv {

void CardEntrance::appear(TimePoint now, bool reduceMotion) {
  if (shown_)
    return;
  shown_ = true;
  reduced_ = reduceMotion;
  if (reduceMotion)
    progress_.animate(1, TimingCurve::easeOut(0.18), now);
  else
    progress_.animate(1, TimingCurve::spring(0.34, 0.62),
                      now + seconds(StickerMotion::entranceDelay(index_)));
}

double CardEntrance::opacity(TimePoint now) const {
  // Clamped because a spring can pass 1; offsetY is not, so progress 1.05 gives -0.4, slightly
  // above its place.
  return std::clamp(progress_.value(now), 0.0, 1.0);
}

double CardEntrance::offsetY(TimePoint now) const {
  return reduced_ ? 0 : 8 * (1 - progress_.value(now));
}

} // namespace orv
