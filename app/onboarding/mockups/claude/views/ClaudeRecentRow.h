#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace orv {

// One chat title in a sidebar list: a small ring and the title at its natural width, in a row
// exactly as wide as offered; a title too long runs under a fade over the row's last 14 % and
// is cut at its edge.
struct ClaudeRecentRow {
  static constexpr double height = 32;
  static constexpr double fadeFrom = 0.86;
  QString title;
  void paint(QPainter& painter, const QRectF& rect) const;
};

} // namespace orv
