/*
 * Turns the seconds since a card appeared into a row's entrance progress, which its opacity and
 * offset are computed from.
 */
#include "app/notch/NTReveal.h"

#include "app/dictation/take/TimingCurve.h"

namespace orv {

double NTReveal::amount(double elapsed) const {
  if (!shown)
    return 0;
  static const TimingCurve rise = TimingCurve::bezier(0.16, 1, 0.3, 1, 0.32);
  const TimingCurve curve = reduceMotion ? TimingCurve::easeOut(0.2) : rise;
  return curve.progress(elapsed - delay);
}

} // namespace orv
