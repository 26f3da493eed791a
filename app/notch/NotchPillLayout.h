#pragma once

#include "app/notch/NotchTakePhase.h"
#include "platform/screens/ScreenRect.h"

namespace orv {

// Where the pill view draws its parts for a notch nW x nH and a badge reservation b, in the
// panel content's own top-down coordinates. Every part shares one vertical centre line, 68 +
// max(198, hoverWidth / 2) from the left edge; the controller places the panel so that this
// line is the notch's centre.
struct NotchPillLayout {
  double notchWidth = 0;
  double height = 0;
  double badgeWidth = 0;

  struct Scale {
    double x = 1;
    double y = 1;
    bool operator==(const Scale&) const = default;
  };

  double pillWidth() const { return notchWidth + 144; }
  double hoverWidth() const { return notchWidth + 192; }
  // The panel content: (max(396, hoverWidth) + 68) x max(156, height + 80).
  double contentWidth() const;
  double contentHeight() const;
  double centreLineX() const;
  // Trailing paddings of the pill stack and of the card layer.
  double pillTrailingPadding() const;
  double cardTrailingPadding() const;

  // The pill stack: (hoverWidth + b) x (height + 80) at the top, before its trailing padding.
  ScreenRect stackRect() const;
  // The collapsed body (pillWidth x height) and the badge backing ((b + 46) x height, slid
  // right by `slide`); the hover backdrop fills the stack.
  ScreenRect bodyRect() const;
  ScreenRect badgeBackingRect(double slide) const;
  // The status row: (pillWidth + b) x height, ending 24 left of the stack's right edge.
  ScreenRect statusRowRect() const;
  // The card layer: 396 x h at the top; its content 380 wide in the middle.
  ScreenRect cardRect(double cardHeight) const;
  ScreenRect cardContentRect(double cardHeight) const;
  static double cardHeight(NotchTakePhase::Kind kind) {
    return kind == NotchTakePhase::Kind::draft ? 156 : 108;
  }

  // The presentation scale of the hidden pill (1 shown or under reduce motion) and its anchor,
  // as a fraction of the padded stack's width (y anchor 0: the top).
  Scale presentationScale(bool presented, bool reduceMotion) const;
  double presentationAnchorX() const;
  // The hover backdrop collapsed onto the pill (1 when expanded or under reduce motion).
  Scale hoverBackdropScale(bool expanded, bool reduceMotion) const;
  // A card backdrop shut onto the pill body (1 when open or under reduce motion).
  Scale cardBackdropScale(double cardHeight, bool open, bool reduceMotion) const;
};

} // namespace orv
