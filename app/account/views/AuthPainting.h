#pragma once

#include "app/design/AppColor.h"
#include "app/design/AppFont.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace orv {

// Drawing helpers of the account screens, which always draw in the dark values.
struct AuthPainting {
  static QColor dark(const DynamicColor& color);
  static QColor dark(const DynamicColor& color, double opacity);
  static QColor white(double opacity);
  // The light or dark value, for the few account views that follow the appearance.
  static QColor resolved(const DynamicColor& color, bool dark);
  static QFont font(const FontToken& token);
  // A rounded rectangle; the corners are the smooth kind the screens use throughout.
  static QPainterPath rounded(const QRectF& rect, double radius);
  // An outline centred on the rectangle's edge.
  static void outline(QPainter& painter, const QRectF& rect, double radius, const QColor& color,
                      double width);
  // An outline inside the rectangle, so the shape does not grow.
  static void innerOutline(QPainter& painter, const QRectF& rect, double radius,
                           const QColor& color, double width);
  // A soft drop shadow under a rounded shape, as stacked translucent layers.
  static void shadow(QPainter& painter, const QRectF& rect, double radius, const QColor& color,
                     double blur, QPointF offset);
  // Width of `text` in `font` in points.
  static double textWidth(const QFont& font, const QString& text);
};

} // namespace orv
