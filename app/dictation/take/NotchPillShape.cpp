/*
 * Builds the path from the top left corner down the left side, along the bottom and up the right;
 * closing it draws the top edge.
 */
#include "app/dictation/take/NotchPillShape.h"

#include <algorithm>

namespace orv {

std::vector<NotchPillShape::Element> NotchPillShape::outline(const ScreenRect& r) const {
  using K = Element::Kind;
  // At height 12 the ear shrinks to 6 and the corner to the remaining 6, so the straight sides
  // never run backwards.
  const double e = std::min(ear, r.height / 2);
  const double c = std::max(0.0, std::min(cornerRadius, r.height - e));
  const double x0 = r.minX(), x1 = r.maxX(), y0 = r.minY(), y1 = r.maxY();
  return {
      {K::move, {x0, y0}, {}},
      {K::quad, {x0 + e, y0 + e}, {x0 + e, y0}},
      {K::line, {x0 + e, y1 - c}, {}},
      {K::quad, {x0 + e + c, y1}, {x0 + e, y1}},
      {K::line, {x1 - e - c, y1}, {}},
      {K::quad, {x1 - e, y1 - c}, {x1 - e, y1}},
      {K::line, {x1 - e, y0 + e}, {}},
      {K::quad, {x1, y0}, {x1 - e, y0}},
      {K::close, {}, {}},
  };
}

} // namespace orv
