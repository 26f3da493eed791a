#pragma once

#include "base/Clock.h"

#include <optional>

namespace orv {

// The draft card's countdown bar at a moment: it fills over 1.6 s from the time the draft was
// put up, starting part filled when the card comes late (its first step is 16 ms after the
// card appeared), and then "Use this" is pressed for 0.12 s and released over 0.12 s. Under
// reduce motion the bar keeps its width and fades in instead, with no press. A still fraction
// (`frozen`) shows that fill, visible, and runs nothing.
struct NotchDraftCountdown {
  static constexpr double duration = 1.6;
  static constexpr double firstStep = 0.016;
  static constexpr double pressDuration = 0.12;

  struct Frame {
    double progress = 0; // 0 to 1
    bool visible = false;
    double widthScale = 0; // the bar's horizontal scale from its leading edge
    double opacity = 0;
    double useThisScale = 1; // 0.96 at the bottom of the press
    bool operator==(const Frame&) const = default;
  };

  // `startedAt` is the model's draftCountdownStartedAt, `shownAt` when the card (or the newest
  // start time) came on screen.
  static Frame at(std::optional<WallTime> startedAt, WallTime shownAt, WallTime now,
                  bool reduceMotion, std::optional<double> frozen = std::nullopt);
};

} // namespace orv
