#pragma once

#include "app/dictation/take/MiniWaveformLevels.h"
#include "app/onboarding/scenes/OnbBadge.h"
#include "app/onboarding/scenes/OnbPillPhase.h"
#include "base/Clock.h"

#include <QRectF>

#include <optional>

class QPainter;

namespace orv {

class OnboardingNotchIsland;

// The dictation scenes' copy of the notch pill around the mock notch: listening (the wave and
// the running time, with the destination's badge when there is one), "Writing" with rippling
// dots, and a tick with "Pasted". It keeps no state: the scene owns the island (which grows and
// fades the pill in and out), the wave's levels and the progress of its own animations.
struct OnbNotchPill {
  using Phase = OnbPillPhase;

  // The scene's animations in flight: a phase cross-fading in from an earlier one, and the
  // badge row's visibility (0 to 1).
  struct Motion {
    std::optional<Phase> fromPhase;
    double phaseProgress = 1;
    double badgeShown = -1; // below 0: badgeOn as it is
  };

  Phase phase = Phase::recording;
  bool on = false;
  std::optional<OnbBadge> badge;
  bool badgeOn = false;
  int seconds = 0;
  bool reduceMotion = false;

  static constexpr double rightWidth = 58;
  double leftWidth() const { return badge ? 134 : 66; }
  static QString timeText(int seconds);

  // Gives the island this pill's wings and visibility.
  void apply(OnboardingNotchIsland& island, TimePoint now, bool animated) const;
  // Draws the island with this pill's wings at wall time `t`.
  void paint(QPainter& painter, const OnboardingNotchIsland& island, TimePoint now, double t,
             const MiniWaveformLevels& levels, const Motion& motion) const;
  void paintLeft(QPainter& painter, const QRectF& wing, Phase phase, double t,
                 const MiniWaveformLevels& levels, double badgeShown) const;
  void paintRight(QPainter& painter, const QRectF& wing, Phase phase, double t) const;
};

} // namespace orv
