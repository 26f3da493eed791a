/*
 * Pins the sign-in window's geometry: the wave's height from the card's, and the card, panels and
 * form column from the window's size.
 */
#include "app/account/AuthShellMetrics.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(AuthShellMetrics, WaveHeightIsAQuarterOfTheCardWithinItsBounds) {
  // The factor in use is 0.24: 800 * 0.24 = 192. The floor of 150 applies up to 625 and the
  // ceiling of 220 from about 916.67.
  struct Row {
    double card, wave;
  } rows[] = {{0, 150}, {500, 150}, {625, 150}, {800, 192}, {916.67, 220}, {1000, 220}};
  for (auto r : rows)
    EXPECT_NEAR(AuthShellMetrics::waveHeight(r.card), r.wave, 0.01) << r.card;
}

TEST(AuthShellMetrics, CardPanelsAndColumnOfAWindow) {
  // 48 comes off each side, the panels split 46 to 54, and the column is 648 - 80 = 568.
  auto l = AuthShellMetrics::layout(1248, 848);
  EXPECT_DOUBLE_EQ(l.cardWidth, 1200);
  EXPECT_DOUBLE_EQ(l.cardHeight, 800);
  EXPECT_DOUBLE_EQ(l.leftWidth, 552);
  EXPECT_DOUBLE_EQ(l.rightWidth, 648);
  EXPECT_DOUBLE_EQ(l.formWidth, 568);
  EXPECT_DOUBLE_EQ(l.waveHeight, 192);

  // A right panel of 800 keeps the column at its 600 cap.
  auto wide = AuthShellMetrics::layout(800 / 0.54 + 48, 848);
  EXPECT_NEAR(wide.rightWidth, 800, 1e-9);
  EXPECT_DOUBLE_EQ(wide.formWidth, 600);
}

TEST(AuthShellMetrics, TinyWindowsGiveAZeroCardNeverANegativeOne) {
  for (double side : {48.0, 30.0, 0.0}) {
    auto l = AuthShellMetrics::layout(side, side);
    EXPECT_EQ(l.cardWidth, 0) << side;
    EXPECT_EQ(l.cardHeight, 0) << side;
    EXPECT_EQ(l.leftWidth, 0) << side;
    EXPECT_EQ(l.rightWidth, 0) << side;
    EXPECT_EQ(l.formWidth, 0) << side;
  }
}
