#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace orv {

// Sets words left to right, wrapping to a new row when the next one would end beyond the
// width. Every item keeps its ideal size: a row breaks only before an item that is not the
// first of its row, so an item wider than the limit sits alone and overhangs.
struct MeetingWordFlow {
  double spacing = 0;     // between neighbours in a row
  double lineSpacing = 0; // between rows

  // The size for a proposed width (none: unlimited); the trailing gap of a row does not count.
  QSizeF sizeThatFits(std::optional<double> proposedWidth, const std::vector<QSizeF>& items) const;
  // The top-leading corner of every item, in order, inside `bounds`.
  std::vector<QPointF> place(const QRectF& bounds, const std::vector<QSizeF>& items) const;
};

} // namespace orv
