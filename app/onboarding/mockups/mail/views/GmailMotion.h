#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "app/onboarding/mockups/AppScreenState.h"
#include "base/Clock.h"

#include <optional>

namespace orv {

// The mail screen's view-local animations, started when `sent` or `isDictating` changes and
// read from the clock at paint time: the compose window slides away (0.65 s ease-in-out), the
// snack bar rises (0.5 s ease-out, 0.45 s late when sending, at once on the way back), the
// dictation ring fades (0.3 s) and the Send button presses (0.15 s). Under reduce motion they
// jump.
class GmailMotion {
public:
  // Each value runs from 0 (not sent, not dictating) to 1.
  struct Look {
    double sent = 0;    // compose window: 72 lower and transparent at 1
    double snack = 0;   // snack bar: shown at 1, 18 lower and transparent at 0
    double ring = 0;    // dictation ring at 0.35 opacity at 1
    double pressed = 0; // Send button at 0.93 scale and darker at 1
    bool operator==(const Look&) const = default;
  };

  static constexpr double composeSeconds = 0.65;
  static constexpr double snackSeconds = 0.5;
  static constexpr double snackDelaySeconds = 0.45;
  static constexpr double ringSeconds = 0.3;
  static constexpr double pressSeconds = 0.15;

  // The resting look of a state.
  static Look settled(const AppScreenState& state);

  // Takes the state now drawn; the first one is shown as it is, without animation.
  void follow(const AppScreenState& state, TimePoint now, bool reduceMotion);
  Look look(TimePoint now) const;
  bool isMoving(TimePoint now) const;

private:
  std::optional<bool> sent_;
  std::optional<bool> dictating_;
  AnimatedValue compose_;
  AnimatedValue snack_;
  AnimatedValue ring_;
  AnimatedValue press_;
};

} // namespace orv
