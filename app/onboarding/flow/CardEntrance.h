#pragma once

#include "app/dictation/take/AnimatedValue.h"

namespace orv {

// A card's first appearance: it fades in and rises 8 points into place with the stickers'
// staggered spring; with reduced motion it only fades, over 0.18 s.
class CardEntrance {
public:
  explicit CardEntrance(int index) : index_(index) {}

  void appear(TimePoint now, bool reduceMotion);
  bool shown() const { return shown_; }
  double opacity(TimePoint now) const;
  // Points below its place.
  double offsetY(TimePoint now) const;
  bool isMoving(TimePoint now) const { return !progress_.isSettled(now); }

private:
  int index_;
  bool shown_ = false;
  bool reduced_ = false;
  AnimatedValue progress_{0};
};

} // namespace orv
