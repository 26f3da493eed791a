/*
 * Checks how word flow wraps sized items into rows, first over a table of cases and then from an
 * origin other than (0, 0). The height that sizeThatFits returns becomes the bounds given to
 * place, so a case with a width ties the two methods together.
 */
#include "app/meetings/views/MeetingWordFlow.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

TEST(MeetingWordFlowTest, sizeAndPlacementTable) {
  struct Case {
    std::optional<double> width;
    std::vector<QSizeF> items;
    QSizeF size;
    std::vector<QPointF> corners; // placed in bounds from (0, 0) with the case's width
  };
  const MeetingWordFlow flow{4.5, 2};
  // With gaps of 4.5 across and 2 down, 40 + 4.5 + 50 = 94.5 fits in 100, but adding 30 would need
  // 129, so it wraps and the height is 20 + 2 + 20 = 42. A 55.5 item after 40 fills the row to
  // exactly 100 and stays; 55.6 wraps.
  const std::vector<Case> cases{
      {100, {}, {0, 0}, {}},
      {std::nullopt, {{40, 20}, {50, 20}, {30, 20}}, {129, 20}, {}},
      {100, {{40, 20}, {50, 20}, {30, 20}}, {94.5, 42}, {{0, 0}, {44.5, 0}, {0, 22}}},
      {100, {{140, 20}}, {100, 20}, {{0, 0}}},
      {100, {{40, 10}, {55.5, 20}}, {100, 20}, {{0, 0}, {44.5, 0}}},
      {100, {{40, 10}, {55.6, 20}, {10, 5}}, {70.1, 32}, {{0, 0}, {0, 12}, {60.1, 12}}},
      {100, {{140, 20}, {10, 10}}, {100, 32}, {{0, 0}, {0, 22}}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    const auto size = flow.sizeThatFits(c.width, c.items);
    EXPECT_DOUBLE_EQ(size.width(), c.size.width()) << "case " << i;
    EXPECT_DOUBLE_EQ(size.height(), c.size.height()) << "case " << i;
    if (c.width) {
      EXPECT_EQ(flow.place(QRectF(0, 0, *c.width, size.height()), c.items), c.corners)
          << "case " << i;
    }
  }
}

TEST(MeetingWordFlowTest, placementStartsAtTheBoundsOrigin) {
  const MeetingWordFlow flow{4.5, 2};
  const auto corners = flow.place(QRectF(22, 40, 100, 50), {{40, 20}, {50, 20}, {30, 20}});
  EXPECT_EQ(corners, (std::vector<QPointF>{{22, 40}, {66.5, 40}, {22, 62}}));
}

} // namespace
