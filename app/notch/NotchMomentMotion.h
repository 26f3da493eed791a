#pragma once

namespace orv {

// The moment cards' values as pure functions of the seconds since their start (reduce motion
// draws t = 2), so the views keep no animation state.
struct NotchMomentMotion {
  static double clamp01(double x);
  static double easeOutCubic(double p); // 1 − (1 − p)³ of a clamped p
  static double easeOutBack(double p);  // overshoot 1.70158, of a clamped p

  // The streak card.
  struct Streak {
    double ringTrim, ringOpacity;
    double sparkDistance, sparkOpacity;
    double flameScale, flameOpacity;
    double roll;     // 0: yesterday's count, 1: today's
    double todayDot; // the pop of today's dot
    bool todayDotLit;
  };
  static Streak streak(double t);

  // The not-you card.
  struct NotYou {
    double iconScale;
    double teachOpacity;
  };
  static NotYou notYou(double t);

  // The teach card's done view.
  struct Done {
    double ring, check, reveal;
  };
  static Done done(double t);

  // The open and close springs of the card (progress towards the new state).
  static double openProgress(double sinceChange, bool opening, bool reduceMotion);
};

} // namespace orv
