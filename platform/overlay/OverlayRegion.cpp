/*
 * Shapes a window through the X Shape extension over a connection of its own. Each setter scales
 * its rectangles by the current ratio, replaces the whole region with ShapeSet and flushes, so the
 * request leaves at once. Where the display or the extension is missing, display_ is null and both
 * setters do nothing.
 */
#include "platform/overlay/OverlayRegion.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <cmath>
#include <string>

namespace orv {
namespace {

Display* dpy(void* d) {
  return static_cast<Display*>(d);
}

// Whole device pixels covering the logical rectangle; nothing for an empty one.
int toXRects(const ScreenRect& r, double ratio, XRectangle* out) {
  if (r.isEmpty())
    return 0;
  // Edges round outward: at ratio 1.5, a span from 1 to 3 becomes 1.5 to 4.5, so x is 1 and the
  // width 5 - 1 = 4.
  const double x0 = std::floor(r.minX() * ratio), y0 = std::floor(r.minY() * ratio);
  const double x1 = std::ceil(r.maxX() * ratio), y1 = std::ceil(r.maxY() * ratio);
  out->x = short(x0);
  out->y = short(y0);
  out->width = static_cast<unsigned short>(x1 - x0);
  out->height = static_cast<unsigned short>(y1 - y0);
  return 1;
}

} // namespace

OverlayRegion::OverlayRegion(uint64_t window) : display_(XOpenDisplay(nullptr)), window_(window) {
  int event = 0, error = 0;
  if (display_ && !XShapeQueryExtension(dpy(display_), &event, &error)) {
    XCloseDisplay(dpy(display_));
    display_ = nullptr;
  }
}

OverlayRegion::~OverlayRegion() {
  if (display_)
    XCloseDisplay(dpy(display_));
}

void OverlayRegion::setDevicePixelRatio(double ratio) {
  // Zero, negative and NaN ratios fall back to 1.
  ratio_ = ratio > 0 ? ratio : 1;
}

void OverlayRegion::setInteractiveRect(const ScreenRect& rect) {
  if (!display_)
    return;
  XRectangle r;
  const int n = toXRects(rect, ratio_, &r);
  XShapeCombineRectangles(dpy(display_), Window(window_), ShapeInput, 0, 0, n ? &r : nullptr, n,
                          ShapeSet, Unsorted);
  XFlush(dpy(display_));
}

void OverlayRegion::setDrawnRects(const std::vector<ScreenRect>& drawn) {
  if (!display_ || hasCompositingManager())
    return;
  std::vector<XRectangle> rects(drawn.size());
  int n = 0;
  // n moves only past a filled slot, so an empty rectangle's slot is reused and the filled ones
  // stay contiguous.
  for (const ScreenRect& r : drawn)
    n += toXRects(r, ratio_, &rects[size_t(n)]);
  XShapeCombineRectangles(dpy(display_), Window(window_), ShapeBounding, 0, 0,
                          n ? rects.data() : nullptr, n, ShapeSet, Unsorted);
  XFlush(dpy(display_));
}

bool OverlayRegion::hasCompositingManager() const {
  if (!display_)
    return false;
  const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(dpy(display_)));
  Atom atom = XInternAtom(dpy(display_), name.c_str(), False);
  return XGetSelectionOwner(dpy(display_), atom) != None;
}

} // namespace orv
