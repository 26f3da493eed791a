#pragma once

#include <array>
#include <vector>

namespace orv {

// An outline on a square grid of `grid` units, fitted into any rectangle: the unit is the
// shorter side over the grid and the grid sits against the rectangle's top-left corner (not
// centred). Plain numbers; the views turn the elements into a painter path.
struct ClaudeOutline {
  enum class Kind {
    move,    // v[0], v[1]: the point
    line,    // v[0], v[1]: the end point
    cubic,   // v[0..3]: the two control points; v[4], v[5]: the end point
    arc,     // v[0..3]: the circle's bounding square (x, y, side, side); v[4] start and v[5]
             // sweep in degrees, counter-clockwise positive as seen on screen
    close,   // back to the subpath's start
    ellipse, // v[0..3]: its bounding box (x, y, width, height); a subpath of its own
  };
  struct Element {
    Kind kind = Kind::move;
    std::array<double, 6> v{};
  };

  double grid = 1;
  std::vector<Element> elements;

  // The unit in a rectangle of `width` × `height`: 0 when either side is 0 or less.
  double unit(double width, double height) const;
  // Every coordinate scaled by the unit of the rectangle and moved by its origin (sweeps and
  // angles kept).
  std::vector<Element> fitted(double x, double y, double width, double height) const;
};

} // namespace orv
