/*
 * Measures and places items with the same greedy row breaking, written out in two loops; a break
 * rule changed in one alone would make the measured height disagree with the placed rows.
 */
#include "app/meetings/views/MeetingWordFlow.h"

#include <algorithm>
#include <limits>

namespace orv {

QSizeF MeetingWordFlow::sizeThatFits(std::optional<double> proposedWidth,
                                     const std::vector<QSizeF>& items) const {
  const double limit = proposedWidth.value_or(std::numeric_limits<double>::infinity());
  double x = 0, y = 0, rowHeight = 0, widest = 0;
  for (const auto& item : items) {
    // With spacing 4 and limit 50, widths 20, 20 and 10 break before the third, which would end at
    // 58.
    if (x > 0 && x + item.width() > limit) {
      y += rowHeight + lineSpacing;
      x = 0;
      rowHeight = 0;
    }
    widest = std::max(widest, x + item.width());
    x += item.width() + spacing;
    rowHeight = std::max(rowHeight, item.height());
  }
  // An overhanging item doesn't widen the result past the limit.
  return {std::min(limit, widest), y + rowHeight};
}

std::vector<QPointF> MeetingWordFlow::place(const QRectF& bounds,
                                            const std::vector<QSizeF>& items) const {
  std::vector<QPointF> corners;
  double x = bounds.left(), y = bounds.top(), rowHeight = 0;
  for (const auto& item : items) {
    if (x > bounds.left() && x + item.width() > bounds.right()) {
      x = bounds.left();
      y += rowHeight + lineSpacing;
      rowHeight = 0;
    }
    corners.emplace_back(x, y);
    x += item.width() + spacing;
    rowHeight = std::max(rowHeight, item.height());
  }
  return corners;
}

} // namespace orv
