#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>

class QPainter;

namespace orv {

// A black card hanging from the notch: square top corners, rounded 18 at the bottom, white
// content padded 28 at the top, 16 at the sides and 12 at the bottom. `visible` from 0 to 1
// fades it in and grows it from 92 % about its top centre; its layout size never changes.
struct OnbDropCard {
  // Draws the card body in the padded rectangle it is given (white ink, dark scheme).
  using Content = std::function<void(QPainter&, const QRectF&)>;

  double width = 0;
  double height = 0;
  double visible = 1;
  Content content;

  QSizeF size() const { return {width, height}; }
  double scale() const { return 0.92 + 0.08 * visible; }
  // The padded body inside a card whose top-left is `topLeft` (before the scale).
  QRectF contentRect(QPointF topLeft) const;
  void paint(QPainter& painter, QPointF topLeft) const;
};

} // namespace orv
