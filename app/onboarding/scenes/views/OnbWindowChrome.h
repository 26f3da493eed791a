#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace orv {

// A dark mock window: a 22-point title bar with three lights and the centred `title` over
// `content`, rounded 9 with a soft shadow. It fills the rectangle it is given.
struct OnbWindowChrome {
  // Draws the window body in the rectangle it is given.
  using Content = std::function<void(QPainter&, const QRectF&)>;

  static constexpr double barHeight = 22;
  static constexpr double cornerRadius = 9;

  QString title;
  QColor fill;
  QColor barFill;
  Content content;

  static QRectF barRect(const QRectF& window);
  static QRectF contentRect(const QRectF& window);
  void paint(QPainter& painter, const QRectF& window) const;
};

} // namespace orv
