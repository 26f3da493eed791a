#pragma once

namespace orv {

// A point in screen points (see ScreenRect for the coordinate spaces).
struct ScreenPoint {
  double x = 0;
  double y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

} // namespace orv
