#pragma once

#include <QPainterPath>
#include <QRectF>

#include <functional>

class QPainter;

namespace orv {

// An open laptop seen from the front: a dark lid with a black bezel, an optional display notch
// with its camera, a thin base and one soft shadow, every length a fraction of the screen
// width. The caller draws the screen, in the screen's own coordinates (0, 0, w, 0.649w),
// clipped to its rounded outline. Pure drawing.
struct MacBookFrameView {
  using Screen = std::function<void(QPainter&, const QSizeF&)>;

  // Draws the laptop with its top-left at `origin` (the shadow falls outside its box).
  static void paint(QPainter& painter, QPointF origin, double width, bool showsNotch,
                    const Screen& screen);
  // A rectangle whose top and bottom corners have their own radii.
  static QPainterPath cornerPath(const QRectF& rect, double topRadius, double bottomRadius);
};

} // namespace orv
