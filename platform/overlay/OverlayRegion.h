#pragma once

#include "platform/screens/ScreenRect.h"

#include <cstdint>
#include <vector>

namespace orv {

// Click-through and drawn-area shapes of an X window. Rectangles are in the window's own
// top-down coordinates in the toolkit's logical pixels; X counts device pixels, so each is
// scaled by the window's device pixel ratio (2 on a screen at 200 %) and widened to whole pixels.
// The input region takes the pointer; everything outside it passes clicks to the windows below. The
// bounding shape is only for servers without a compositing manager, where the transparent rest of
// the window would otherwise show black; with one present it is left alone because it clips
// drawing.
class OverlayRegion {
public:
  // `window` is an X window id on the default display ($DISPLAY).
  explicit OverlayRegion(uint64_t window);
  ~OverlayRegion();
  OverlayRegion(const OverlayRegion&) = delete;
  OverlayRegion& operator=(const OverlayRegion&) = delete;

  bool isConnected() const { return display_ != nullptr; }
  // Device pixels per logical pixel for the rectangles set from now on (1 at the start); the
  // caller sets the shapes again when it changes.
  void setDevicePixelRatio(double ratio);
  // An empty rectangle makes the whole window click-through.
  void setInteractiveRect(const ScreenRect& rect);
  // With no compositing manager: clips the window to the union of `drawn`; otherwise does
  // nothing. An empty list hides everything.
  void setDrawnRects(const std::vector<ScreenRect>& drawn);
  // Whether a compositing manager owns _NET_WM_CM_S<screen>.
  bool hasCompositingManager() const;

private:
  void* display_ = nullptr; // Display*
  uint64_t window_ = 0;
  double ratio_ = 1;
};

} // namespace orv
