#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <vector>

class QPainter;

namespace orv {

// The chat wallpaper: one 220-point tile of line drawings (a face, a star, a calendar, an eye,
// a heart and more) stroked faintly in white, repeated from the top-left corner with one extra
// column and row beyond the last partly visible tile.
struct WhatsAppDoodle {
  static constexpr double tileSide = 220;

  // The tile path, built once for the process.
  static const QPainterPath& tile();
  // The outline of the tile path stroked 1.6 wide with round caps and joins, built once.
  static const QPainterPath& strokedTile();
  // The tiles' top-left corners for an area of `size`, row by row; a size that is not finite
  // or is negative counts as empty (the single tile at the origin).
  static std::vector<QPointF> tileOrigins(QSizeF size);
  static void paint(QPainter& painter, const QRectF& rect);
};

} // namespace orv
