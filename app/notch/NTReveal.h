#pragma once

namespace orv {

// The staggered entrance of a card's rows: each fades in and rises 6 points after its delay,
// over 0.32 s (an ease-out of 0.2 s without the rise under reduce motion).
struct NTReveal {
  bool shown = false;
  double delay = 0;
  bool reduceMotion = false;

  // 0 (hidden) to 1, `elapsed` seconds after the card came on screen.
  double amount(double elapsed) const;
  double opacity(double elapsed) const { return amount(elapsed); }
  double offset(double elapsed) const { return reduceMotion ? 0 : 6 * (1 - amount(elapsed)); }
};

} // namespace orv
