/*
 * Lays children out in wrapping rows in two separate passes, one adding up the size needed, the
 * other giving each child its frame. Both use the same break test and the same advance of width
 * plus spacing, so a change to one belongs in the other too.
 */
#include "base/FlowLayoutEngine.h"

#include <algorithm>
#include <limits>

namespace orv {

FlowLayoutEngine::Size FlowLayoutEngine::measure(const std::vector<Size>& children,
                                                 std::optional<double> proposedWidth) const {
  double limit = proposedWidth.value_or(std::numeric_limits<double>::infinity());
  if (policy.nonPositiveWidthIsUnbounded && limit <= 0)
    limit = std::numeric_limits<double>::infinity();
  double x = 0, y = 0, rowHeight = 0, width = 0;
  for (const Size& child : children) {
    // With spacing 4, limit 50 and three children 20 wide, x runs 0, 24, 48; 48 + 20 passes 50, so
    // the third child wraps and the width stays 44.
    if (x > 0 && x + child.width > limit) {
      y += rowHeight + spacing;
      x = 0;
      rowHeight = 0;
    }
    width = std::max(width, x + child.width);
    x += child.width + spacing;
    rowHeight = std::max(rowHeight, child.height);
  }
  if (policy.capWidthAtProposal && limit < width)
    width = limit;
  return {width, y + rowHeight};
}

std::vector<FlowLayoutEngine::Rect> FlowLayoutEngine::place(const std::vector<Size>& children,
                                                            const Rect& bounds) const {
  std::vector<Rect> frames;
  frames.reserve(children.size());
  const double maxX = bounds.x + bounds.width;
  double x = bounds.x, y = bounds.y, rowHeight = 0;
  for (const Size& child : children) {
    if (x > bounds.x && x + child.width > maxX) {
      y += rowHeight + spacing;
      x = bounds.x;
      rowHeight = 0;
    }
    frames.push_back({x, y, child.width, child.height});
    x += child.width + spacing;
    rowHeight = std::max(rowHeight, child.height);
  }
  return frames;
}

} // namespace orv
