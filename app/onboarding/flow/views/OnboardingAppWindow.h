#pragma once

#include "app/onboarding/mockups/AppScreenKind.h"
#include "app/onboarding/mockups/AppScreenState.h"
#include "app/onboarding/mockups/WordEnds.h"
#include "base/Clock.h"

#include <QPointF>
#include <QSizeF>

#include <cstdint>

class QPainter;

namespace orv {

// A drawn application window: the chrome and mock screen of a kind on an 1100 × 732 design
// canvas, scaled to `width` from its top-left corner, with `shown` words of a text typed into
// the message field. The caret shows while words are being typed; otherwise it blinks half a
// second on, half off, timed from the wall clock (steady with reduce motion). The owner
// repaints it every 0.5 s while it is shown.
struct OnboardingAppWindow {
  static constexpr QSizeF designSize{1100, 732};

  // Whether the blinking caret is on at `now`: whole half-seconds since 1 January 2001 UTC.
  static bool blinkOn(WallTime now);
  static AppScreenState screenState(const WordEnds& words, std::int64_t shown, bool isDictating,
                                    bool sent, bool reduceMotion, WallTime now);
  static void paint(QPainter& painter, QPointF topLeft, AppScreenKind kind,
                    const AppScreenState& state, double width);
};

} // namespace orv
