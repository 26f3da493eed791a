#pragma once

#include "platform/screens/ScreenRect.h"

#include <vector>

namespace orv {

// The outline of everything that hangs from the notch: a top edge across the full width that
// flares through two concave ears into a narrower body with rounded bottom corners, so that a
// black fill merges with the black menu bar. Rectangles here are top-down (y grows downward).
// The outline is not animated: only the frame it is drawn in is.
struct NotchPillShape {
  struct Element {
    enum class Kind { move, line, quad, close };
    Kind kind = Kind::move;
    ScreenPoint to;
    ScreenPoint control; // quad only
    bool operator==(const Element&) const = default;
  };

  double ear = 8;
  double cornerRadius = 10;

  // The ear is at most half the height, the corner at most what the ear leaves.
  std::vector<Element> outline(const ScreenRect& rect) const;
};

} // namespace orv
