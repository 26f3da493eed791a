#pragma once

#include "app/onboarding/mockups/AppScreenKind.h"
#include "app/onboarding/mockups/AppScreenPhase.h"
#include "app/onboarding/mockups/AppScreenState.h"
#include "app/onboarding/mockups/WordEnds.h"

#include <utility>

namespace orv {

// The timing of one take on a mock screen: `cycle` seconds long, the other marks fractions of
// the cycle. The take listens from `listenAt`, types word by word from `typeFrom` to `typeTo`,
// is sent at `sentAt` and hides its caret from `caretOffAt`; `restAt` is the still picture
// shown when motion is reduced.
struct AppScreenTimeline {
  double cycle = 0;
  double listenAt = 0;
  double typeFrom = 0;
  double typeTo = 0;
  double sentAt = 0;
  double caretOffAt = 0;
  double restAt = 0;
  bool operator==(const AppScreenTimeline&) const = default;

  // The kind's row of a take that ends by sending.
  static AppScreenTimeline of(AppScreenKind kind);
  // The row a take uses: the kind's row with `autoSend`; without it a row that is never sent,
  // never hides the caret and rests when typing ends.
  static AppScreenTimeline inUse(AppScreenKind kind, bool autoSend);
};

// The fraction of the take reached `t` seconds after its clock's zero: 0 before the zero (and
// for a time that is not a number); with `loop` and `autoSend` the take starts again every
// cycle, otherwise it holds at 1.
double progress(double t, double cycle, bool loop, bool autoSend);

// The phase and the picture at progress `p`, with the caret blinking by the blink time `b`
// (seconds from the take's clock zero) while nothing or everything is shown.
std::pair<AppScreenPhase, AppScreenState> takeState(double p, double b, const WordEnds& words,
                                                    const AppScreenTimeline& row);

} // namespace orv
