#pragma once

#include <array>

namespace orv {

// One bar of the product mark, in a 100 × 100 design box: its left edge, top and height.
struct MeetAppMarkBar {
  double x = 0;
  double y = 0;
  double height = 0;

  static constexpr double width = 6.35;
  static constexpr double cornerRadius = 3.18;
  static constexpr double squareRadius = 22;
};

// Three rounded vertical bars, the middle one taller, centred in the mark's square.
inline constexpr std::array<MeetAppMarkBar, 3> appMarkBars{{
    {38.28, 31.25, 37.5},
    {46.82, 24.0, 52.0},
    {55.37, 31.25, 37.5},
}};

} // namespace orv
