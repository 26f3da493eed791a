// The shared wrapping row layout: row breaks, measured sizes and placements, under the plain
// policy and the one that treats a non-positive width as none and caps the width.
#include "base/FlowLayoutEngine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv {
namespace {

using FlowSize = FlowLayoutEngine::Size;
using FlowRect = FlowLayoutEngine::Rect;

// One layout to try: the children's sizes, the proposed width (or none), and the size and frames
// expected with a gap of 8.
struct FlowCase {
  const char* name;
  std::vector<FlowSize> children;
  std::optional<double> width;
  FlowSize measured;
  std::vector<FlowRect> placed; // inside (0, 0, width or measured width, 1000)
};

TEST(FlowLayoutEngine, MeasuresAndPlacesRowsWithTheStrictEdgeTest) {
  const std::vector<FlowCase> cases = {
      {"three of 50 in 120: two and one",
       {{50, 20}, {50, 20}, {50, 20}},
       120,
       {108, 48},
       {{0, 0, 50, 20}, {58, 0, 50, 20}, {0, 28, 50, 20}}},
      {"a child ending exactly at the edge stays",
       {{46, 10}, {46, 10}},
       100,
       {100, 10},
       {{0, 0, 46, 10}, {54, 0, 46, 10}}},
      {"an over-wide first child sits alone and overflows",
       {{150, 12}, {20, 12}},
       100,
       {150, 32},
       {{0, 0, 150, 12}, {0, 20, 20, 12}}},
      {"an over-wide later child starts its own row",
       {{40, 10}, {150, 10}},
       100,
       {150, 28},
       {{0, 0, 40, 10}, {0, 18, 150, 10}}},
      {"no width: one row, no trailing gap",
       {{30, 10}, {40, 14}, {50, 12}},
       std::nullopt,
       {136, 14},
       {{0, 0, 30, 10}, {38, 0, 40, 14}, {86, 0, 50, 12}}},
      {"width 0: a row each", {{30, 10}, {40, 14}}, 0, {40, 32}, {{0, 0, 30, 10}, {0, 18, 40, 14}}},
      {"mixed heights are top-aligned; the next row clears the tallest",
       {{40, 10}, {40, 30}, {40, 10}},
       100,
       {88, 48},
       {{0, 0, 40, 10}, {48, 0, 40, 30}, {0, 38, 40, 10}}},
      {"no children", {}, 100, {0, 0}, {}},
  };
  for (const FlowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The 8 separates children in a row and also the rows. In the first case 50 + 8 + 50 = 108
    // fits in 120, but a third child would end at 166, so it wraps to y = 20 + 8 = 28 and the
    // height becomes 48.
    const FlowLayoutEngine flow{8};
    EXPECT_EQ(flow.measure(c.children, c.width), c.measured);
    // Without a proposed width the children are placed in the measured one. The row then ends
    // exactly at the edge, so it stays in one piece only because a child touching the edge does
    // not wrap.
    const double boundsWidth = c.width.value_or(c.measured.width);
    EXPECT_EQ(flow.place(c.children, {0, 0, boundsWidth, 1000}), c.placed);
  }
}

TEST(FlowLayoutEngine, PlacingMakesTheRowsThatMeasuringCounted) {
  const std::vector<FlowSize> chips = {{72, 24}, {31, 24}, {55, 30},  {90, 24}, {18, 20},
                                       {64, 24}, {40, 22}, {120, 24}, {9, 24}};
  const FlowLayoutEngine flow{6};
  // Right and bottom ends of the frames, counted from 0 and not from the bounds' corner, so the
  // caller takes off the offset of 10 and 20.
  auto extent = [](const std::vector<FlowRect>& frames) {
    double right = 0, bottom = 0;
    for (const FlowRect& f : frames) {
      right = std::max(right, f.x + f.width);
      bottom = std::max(bottom, f.y + f.height);
    }
    return FlowSize{right, bottom};
  };
  // At 200 the first row is 72 + 6 + 31 + 6 + 55 = 170 wide and 30 high, since 90 more would not
  // fit; the rows after it are 184 and 181 wide, so the measured size is 184 by 90.
  for (double width : {60.0, 100.0, 157.0, 200.0, 333.0, 1000.0}) {
    SCOPED_TRACE(width);
    const FlowSize size = flow.measure(chips, width);
    // In bounds as wide as the proposal (the child of 120 overflows the narrow ones).
    const FlowSize placed = extent(flow.place(chips, {10, 20, width, 1000}));
    EXPECT_DOUBLE_EQ(placed.width - 10, size.width);
    EXPECT_DOUBLE_EQ(placed.height - 20, size.height);
    // In bounds exactly the measured size, when no child overflows.
    if (width >= 120) {
      // Shrinking the bounds to the widest row must not move a break. At 200 the second row ends
      // exactly at the new edge of 184 and has to stay whole.
      const FlowSize tight = extent(flow.place(chips, {0, 0, size.width, size.height}));
      EXPECT_EQ(tight, size);
    }
  }
}

TEST(FlowLayoutEngine, APolicyTreatsNoWidthAsOneRowAndCapsTheWidth) {
  // Under the plain policy a width of 0 puts each child in its own row, and an over-wide child
  // makes the measured width exceed the proposal. These two switches change both results.
  const FlowLayoutEngine flow{4, {.nonPositiveWidthIsUnbounded = true, .capWidthAtProposal = true}};
  const std::vector<FlowSize> chips = {{30, 10}, {40, 14}};
  // One row: 30 + 4 + 40 = 74 wide, and as high as the taller child.
  EXPECT_EQ(flow.measure(chips, 0), (FlowSize{74, 14}));
  EXPECT_EQ(flow.measure(chips, -5), (FlowSize{74, 14}));
  // The child is 150 wide, but the reported width stops at the proposed 100.
  EXPECT_EQ(flow.measure({{150, 10}}, 100), (FlowSize{100, 10}));
  EXPECT_EQ(flow.measure({}, std::nullopt), (FlowSize{0, 0}));
}

} // namespace
} // namespace orv
