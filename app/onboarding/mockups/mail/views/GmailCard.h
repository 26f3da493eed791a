#pragma once

#include <QPointF>
#include <QSizeF>

class QPainter;

namespace orv {

// The white inbox card: the list toolbar, four category tabs and the demo rows, cut off at the
// card's bottom edge (there is no scrolling). Its top corners are rounded.
struct GmailCard {
  static constexpr double toolbarHeight = 48;
  static constexpr double tabsHeight = 56;

  QSizeF size;

  void paint(QPainter& painter, QPointF topLeft) const;
};

} // namespace orv
