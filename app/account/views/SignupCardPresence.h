#pragma once

#include "base/ObservedValue.h"

namespace orv {

// The observable state of a floating sign-up card: whether it is open, where it is anchored,
// the notch area's size, reduced motion, and the card's current size (which the container's
// hit test reads).
class SignupCardPresence {
public:
  enum class Anchor { notch, pill };
  struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
  };

  ObservedValue<bool> isOpen{false};
  ObservedValue<Anchor> anchor{Anchor::notch};
  ObservedValue<Size> notch;
  ObservedValue<bool> reduceMotion{false};
  ObservedValue<Size> cardSize;
  bool isPreview = false;
};

} // namespace orv
