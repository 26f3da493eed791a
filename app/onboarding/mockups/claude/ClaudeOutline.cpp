#include "app/onboarding/mockups/claude/ClaudeOutline.h"

#include <algorithm>

namespace orv {

double ClaudeOutline::unit(double width, double height) const {
  const double side = std::min(width, height);
  return side > 0 && grid > 0 ? side / grid : 0;
}

std::vector<ClaudeOutline::Element> ClaudeOutline::fitted(double x, double y, double width,
                                                          double height) const {
  const double u = unit(width, height);
  std::vector<Element> out = elements;
  for (Element& e : out) {
    // Points come in (x, y) pairs; the arc's two angles and the sizes of boxes only scale.
    const int scaled = e.kind == Kind::arc ? 4 : 6;
    for (int i = 0; i < scaled; ++i)
      e.v[i] *= u;
    const int points = e.kind == Kind::close ? 0 : e.kind == Kind::cubic ? 3 : 1;
    for (int i = 0; i < 2 * points; i += 2) {
      e.v[i] += x;
      e.v[i + 1] += y;
    }
  }
  return out;
}

} // namespace orv
