#pragma once

#include "app/dictation/take/FloatingPanelViewModel.h"
#include "app/dictation/take/PanelAnchor.h"
#include "app/dictation/take/PillSize.h"

namespace orv {

// The floating panel's window and pill geometry, in points. Window frames are global and
// bottom-up; content rectangles are in the panel's own bottom-up coordinates (origin at its
// bottom left), the way the pill grows upwards from the bottom edge.
struct PanelGeometry {
  static constexpr double anchorLift = 33;
  static constexpr double collapsedBarHeight = 38;

  // 520 x 260 for standard, 136 x 24 for quick (width, height as a rect at the origin).
  static ScreenRect panelSize(FloatingPanelMode mode);
  static PanelAnchor anchor(const ScreenRect& visibleFrame);
  // The frame of a panel of the given size at the anchor: raised into the visible frame first,
  // then lowered to fit, so a frame smaller than the panel puts it at its maximum minus size.
  static ScreenRect frame(const PanelAnchor& anchor, double width, double height);
  // The frame after the hands-free latch: 520 x 260 at the same anchor.
  static ScreenRect latchFrame(const PanelAnchor& anchor);

  // The only part of a panel of w x h that takes the pointer.
  static ScreenRect interactiveRect(const FloatingPanelViewModel& model, bool expanded, double w,
                                    double h);
  static PillSize pillSize(const FloatingPanelViewModel& model);
  static double followUpBadgeWidth(size_t pendingActions);
};

} // namespace orv
