/*
 * Computes the panel's window frame and, inside it, the drawn pill and the area that takes the
 * pointer. An anchor taken from a screen's visible frame is turned into a window frame by
 * clamping, while the pill and pointer area follow from the model's mode, state and follow-up
 * content. Nothing is stored, so callers must ask again after the model changes.
 */
#include "app/dictation/take/PanelGeometry.h"

#include <algorithm>

namespace orv {

ScreenRect PanelGeometry::panelSize(FloatingPanelMode mode) {
  return mode == FloatingPanelMode::quick ? ScreenRect{0, 0, 136, 24} : ScreenRect{0, 0, 520, 260};
}

PanelAnchor PanelGeometry::anchor(const ScreenRect& visibleFrame) {
  return {visibleFrame.midX(), visibleFrame.minY() + anchorLift, visibleFrame};
}

ScreenRect PanelGeometry::frame(const PanelAnchor& anchor, double width, double height) {
  const ScreenRect& v = anchor.visibleScreenFrame;
  double x = std::max(anchor.centreX - width * 0.5, v.minX());
  double y = std::max(anchor.bottomY, v.minY());
  x = std::min(x, v.maxX() - width);
  y = std::min(y, v.maxY() - height);
  return {x, y, width, height};
}

ScreenRect PanelGeometry::latchFrame(const PanelAnchor& anchor) {
  return frame(anchor, 520, 260);
}

ScreenRect PanelGeometry::interactiveRect(const FloatingPanelViewModel& model, bool expanded,
                                          double w, double h) {
  if (model.mode == FloatingPanelMode::quick)
    return {0, 0, w, h};
  const bool followUps = model.hasActionContent();
  if (expanded) {
    double height = 144;
    if (followUps)
      height = model.hasPendingActions() ? 46 + 12 + 202 : 46 + 12 + 150;
    return {0, 0, w, height};
  }
  // The signed cast keeps an empty list from wrapping below zero. Three pending actions give 2 *
  // 26 + 38 + 6 = 96.
  const double x =
      followUps ? double(std::max<int>(int(model.pendingActions->size()) - 1, 0)) * 26 + 38 + 6 : 0;
  // The bar covers the pill as drawn, which is wider than 116 while a destination badge shows;
  // a fixed 116 would leave the cancel button outside the clickable area.
  const double pill = pillSize(model).width;
  // With w = 520, a 116 pill and x = 96, the rectangle starts at 106 and is 242 wide, ending 30
  // past the pill's right edge at 318.
  return {(w - pill) * 0.5 - x, 0, x + pill + 30, collapsedBarHeight};
}

PillSize PanelGeometry::pillSize(const FloatingPanelViewModel& model) {
  if (model.isExpanded) {
    double height = 144;
    if (model.hasActionContent())
      height = model.hasPendingActions() ? 260 : 208;
    return {520, height, 20};
  }
  const double badge = model.state == FloatingPanelState::recording
                           ? DestinationBadge::reservedHeight(model.destination)
                           : 0;
  if (model.mode == FloatingPanelMode::quick)
    return {72 + badge, 24, 8};
  return {116 + badge, 38, 12};
}

double PanelGeometry::followUpBadgeWidth(size_t pendingActions) {
  return 38 + 26 * double(std::max<int>(int(pendingActions) - 1, 0));
}

} // namespace orv
