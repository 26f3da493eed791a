// The progress ring's curve and the waveform's bars, sampled.
#include "app/notes/recording/ProgressRingCurve.h"
#include "app/notes/recording/VoiceWaveformBars.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv {
namespace {

TEST(ProgressRingCurveTest, Samples) {
  struct Row {
    double seconds;
    double progress;
    int percent;
  };
  // The percentage is cut, not rounded: 0.6997 gives 69. From 2 seconds on, the samples rise by
  // 0.02 a second, 0.85 + 3.5 * 0.02 = 0.92 at 5.5 seconds, and the curve still stands there at
  // 60. A negative time counts as the start.
  const std::vector<Row> rows{{0, 0, 0},       {1, 0.6997, 69}, {2, 0.85, 85}, {3, 0.87, 87},
                              {5.5, 0.92, 92}, {60, 0.92, 92},  {-1, 0, 0}};
  for (const auto& row : rows) {
    const double p = ProgressRingCurve::progress(row.seconds);
    EXPECT_NEAR(p, row.progress, 0.0005) << row.seconds;
    EXPECT_EQ(ProgressRingCurve::percent(p), row.percent) << row.seconds;
  }
  // Completion: from wherever it stands to 100 % within 0.25 s.
  EXPECT_DOUBLE_EQ(ProgressRingCurve::completing(0.5, 0), 0.5);
  EXPECT_GT(ProgressRingCurve::completing(0.5, 0.1), 0.5);
  EXPECT_DOUBLE_EQ(ProgressRingCurve::completing(0.5, 0.25), 1.0);
  // A time past the 0.25 seconds stays at the end value instead of overshooting.
  EXPECT_EQ(ProgressRingCurve::percent(ProgressRingCurve::completing(0.92, 0.3)), 100);
}

TEST(VoiceWaveformBarsTest, BeforeTheFirstUpdateEveryBarStandsAt14Points) {
  VoiceWaveformBars bars;
  ASSERT_EQ(bars.barLevels().size(), 24u);
  // The first level is 0.08, and 0.08 * 180 = 14.4.
  for (size_t i = 0; i < 24; ++i)
    EXPECT_DOUBLE_EQ(bars.barHeight(i, 180, 8), 14.4);
  EXPECT_FALSE(bars.glowVisible());
}

TEST(VoiceWaveformBarsTest, AFullLevelIsReachedWithin16UpdatesAndTheMiddleStaysBelowTheTop) {
  VoiceWaveformBars bars;
  // Each update closes a quarter of the distance to the input, leaving 0.75^n of it. After 16
  // updates about 0.01 is left; after 15 it would be 0.013, too much for the check below.
  for (int i = 0; i < 16; ++i)
    bars.update(1.0, [] { return 0.0; });
  EXPECT_GT(bars.previousLevel(), 0.9899); // 1 - 0.75^16
  EXPECT_TRUE(bars.glowVisible());
  for (int i = 0; i < 200; ++i)
    bars.update(1.0, [i] { return i / 60.0; });
  const double middle = bars.barHeight(12, 180, 8);
  EXPECT_GT(middle, 120);
  EXPECT_LT(middle, 145); // about 141 at most, never the full 180
  EXPECT_LT(bars.barHeight(0, 180, 8), 12);
}

TEST(VoiceWaveformBarsTest, BarsRiseBy35AndFallBy12PercentAndNeverGoBelowTheFloor) {
  // The weight is about 0.287. After one update shaped is about 0.501 * 0.061 = 0.031, below the
  // starting 0.08, so even at full input this bar falls by 12 percent of the gap, to about 0.074.
  VoiceWaveformBars bars(2);
  // Bar 0 of 2: weight 1 - |0 - 1 + 0.5| = 0.5^1.8; at t = 0 the idle motion is 0.06.
  const double w = VoiceWaveformBars::centreWeight(0, 2);
  bars.update(1.0, [] { return 0.0; });
  // The smoothed level after a single update from 0 towards 1.
  const double s = 0.25;
  const double shaped = (0.3 + 0.7 * w) * std::max(0.06, 0.85 * s * w);
  const double expected = 0.08 + (shaped - 0.08) * (shaped > 0.08 ? 0.35 : 0.12);
  EXPECT_NEAR(bars.barLevels()[0], std::max(expected, 0.04), 1e-12);
  // In silence the target settles at about 0.501 * 0.06 = 0.03, under the floor, so it is the
  // floor that holds the bars at 0.04.
  for (int i = 0; i < 500; ++i)
    bars.update(0.0, [] { return 0.0; });
  EXPECT_FALSE(bars.glowVisible()); // the smoothed level has fallen to 0.05 or below
  for (double level : bars.barLevels())
    EXPECT_GE(level, 0.04);
}

TEST(VoiceWaveformBarsTest, SilenceKeepsASlowIdleMotion) {
  VoiceWaveformBars bars;
  for (int i = 0; i < 120; ++i) // the bars settle from their first height
    bars.update(0.0, [i] { return i / 60.0; });
  double middleMax = 0, outerMax = 0, middleMin = 1e9;
  // Time carries on from the settling loop, so the motion does not jump. The 600 updates cover 10
  // seconds at 60 a second.
  for (int i = 120; i < 720; ++i) {
    bars.update(0.0, [i] { return i / 60.0; });
    middleMax = std::max(middleMax, bars.barHeight(12, 180, 8));
    middleMin = std::min(middleMin, bars.barHeight(12, 180, 8));
    outerMax = std::max(outerMax, bars.barHeight(0, 180, 8));
  }
  EXPECT_GE(middleMin, 8);
  EXPECT_LE(middleMax, 31);
  EXPECT_GT(middleMax, middleMin); // it moves
  EXPECT_LE(outerMax, 10.5);
}

TEST(VoiceWaveformBarsTest, ABarCountOfZeroEmptiesTheRow) {
  // The count takes effect at the first update; until then the row still holds its 24 starting
  // levels.
  VoiceWaveformBars bars(0);
  EXPECT_EQ(bars.barLevels().size(), 24u);
  bars.update(0.5, [] { return 0.0; });
  EXPECT_TRUE(bars.barLevels().empty());
}

} // namespace
} // namespace orv
