#pragma once

#include <QPainterPath>
#include <QRectF>

namespace orv {

// A round speech bubble with its tail at the lower left, in the rectangle's smaller side.
struct KitWhatsAppBubble {
  static QPainterPath path(const QRectF& rect);
};

} // namespace orv
