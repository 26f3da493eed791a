#include "app/account/views/AuthPainting.h"

#include "app/dictation/take/views/Palette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace orv {

QColor AuthPainting::dark(const DynamicColor& color) {
  return resolved(color, true);
}

QColor AuthPainting::dark(const DynamicColor& color, double opacity) {
  QColor c = dark(color);
  c.setAlphaF(float(c.alphaF() * opacity));
  return c;
}

QColor AuthPainting::resolved(const DynamicColor& color, bool dark) {
  const Rgba& c = color.resolved(dark);
  return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

QFont AuthPainting::font(const FontToken& token) {
  static const QFont::Weight weights[] = {QFont::Normal, QFont::Medium, QFont::DemiBold,
                                          QFont::Bold};
  return Palette::font(token.size, weights[static_cast<int>(token.weight)]);
}

QColor AuthPainting::white(double opacity) {
  return QColor::fromRgbF(1, 1, 1, float(opacity));
}

QPainterPath AuthPainting::rounded(const QRectF& rect, double radius) {
  QPainterPath path;
  double r = std::min(radius, std::min(rect.width(), rect.height()) / 2);
  path.addRoundedRect(rect, r, r);
  return path;
}

void AuthPainting::outline(QPainter& painter, const QRectF& rect, double radius,
                           const QColor& color, double width) {
  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(color, width));
  painter.drawPath(rounded(rect, radius));
  painter.restore();
}

void AuthPainting::innerOutline(QPainter& painter, const QRectF& rect, double radius,
                                const QColor& color, double width) {
  double h = width / 2;
  outline(painter, rect.adjusted(h, h, -h, -h), std::max(0.0, radius - h), color, width);
}

void AuthPainting::shadow(QPainter& painter, const QRectF& rect, double radius, const QColor& color,
                          double blur, QPointF offset) {
  if (rect.isEmpty())
    return;
  painter.save();
  painter.setPen(Qt::NoPen);
  const int steps = 8;
  QColor layer = color;
  layer.setAlphaF(float(color.alphaF() / steps));
  for (int i = steps; i >= 1; --i) {
    double grow = blur * i / steps;
    painter.setBrush(layer);
    painter.drawPath(
        rounded(rect.translated(offset).adjusted(-grow, -grow, grow, grow), radius + grow));
  }
  painter.restore();
}

double AuthPainting::textWidth(const QFont& font, const QString& text) {
  return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace orv
