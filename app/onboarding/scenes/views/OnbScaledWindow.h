#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>

class QPainter;

namespace orv {

// A mock window laid out at its design size (`width` × `height`) and drawn through one scale
// transform so that it is `fitWidth` wide; the frame it takes keeps the design's aspect.
struct OnbScaledWindow {
  // Draws the window in the design-size rectangle it is given.
  using Content = std::function<void(QPainter&, const QRectF&)>;

  double width = 1;
  double height = 1;
  double fitWidth = 1;
  Content content;

  double scale() const { return fitWidth / width; }
  // The frame it takes: (width · s) × (height · s).
  QSizeF size() const { return {width * scale(), height * scale()}; }
  // Draws with the frame's top-left corner at `topLeft`.
  void paint(QPainter& painter, QPointF topLeft) const;
};

} // namespace orv
