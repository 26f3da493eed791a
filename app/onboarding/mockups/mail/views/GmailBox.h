#pragma once

#include <QBrush>
#include <QPointF>
#include <QRectF>

#include <string_view>

class QPainter;

namespace orv {

// A glyph of `icon` points centred in a `w` × `h` frame.
struct GmailBox {
  std::string_view d;
  double icon = 24;
  double w = 48;
  double h = 48;

  QRectF frame(QPointF topLeft) const { return {topLeft, QSizeF(w, h)}; }
  void paint(QPainter& painter, QPointF topLeft, const QBrush& fill) const;
};

} // namespace orv
