/*
 * Checks the numbers behind the panel's moving parts: waveform bars, the progress bar, control
 * flags per take state, and animation curves. The waveform tests feed levels tick by tick, since
 * each tick builds on the one before; the others call functions that depend only on their
 * arguments. Expected values are either rounded reference figures, compared with a matching
 * tolerance, or recomputed from the formula in the test.
 */
#include "app/dictation/take/MiniWaveformLevels.h"
#include "app/dictation/take/PanelControlState.h"
#include "app/dictation/take/TimingCurve.h"
#include "app/onboarding/flow/PillProgressBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orv {
namespace {

// An odd count has one middle bar at 1.0; an even count has two equal ones below it, 0.7747 for
// six bars. The tolerance of 5e-5 is the rounding error of four decimals.
TEST(MiniWaveformLevels, WeightsMatchTheReferenceHumps) {
  const std::vector<std::pair<int, std::vector<double>>> table = {
      {5, {0.1051, 0.4891, 1.0, 0.4891, 0.1051}},
      {6, {0.0814, 0.3789, 0.7747, 0.7747, 0.3789, 0.0814}},
      {10, {0.0398, 0.1853, 0.3789, 0.6069, 0.8629, 0.8629, 0.6069, 0.3789, 0.1853, 0.0398}},
  };
  for (const auto& [n, weights] : table)
    for (int i = 0; i < n; ++i)
      EXPECT_NEAR(MiniWaveformLevels::weight(i, n), weights[size_t(i)], 5e-5)
          << n << " bars, " << i;
}

// A tick first smooths the level, 0.6 * previous + 0.4 * new, then moves each bar towards weight *
// level * 1.15. A rising bar covers half the distance: 0.7747 * 0.4 * 1.15 = 0.3564 gives 0.1782.
// At a steady 1.0 the targets are reached and capped at 1, so 0.4891 settles at 0.5625 and the
// middle bar at 1 instead of 1.15.
TEST(MiniWaveformLevels, OneTickFromSilenceAndASteadyLevel) {
  MiniWaveformLevels six;
  six.tick(1.0, 6);
  EXPECT_NEAR(six.previousLevel(), 0.4, 1e-12);
  const double expected[] = {0.0187, 0.0872, 0.1782, 0.1782, 0.0872, 0.0187};
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(six.barLevels()[size_t(i)], expected[i], 5e-5) << i;

  MiniWaveformLevels five;
  for (int t = 0; t < 200; ++t) {
    five.tick(1.0, 5);
    const auto& b = five.barLevels();
    EXPECT_DOUBLE_EQ(b[0], b[4]);
    EXPECT_DOUBLE_EQ(b[1], b[3]);
  }
  const double settled[] = {0.1208, 0.5625, 1, 0.5625, 0.1208};
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(five.barLevels()[size_t(i)], settled[i], 5e-4) << i;
  EXPECT_DOUBLE_EQ(five.barHeight(2, MiniWaveformMetrics::takeSection()), 10);
}

// Infinity counts as silence, not as the loudest level. NaN must be caught before the smoothing,
// where it would otherwise stay in the level for good.
TEST(MiniWaveformLevels, BadLevelsAreSilenceAndBarsFallSlowly) {
  const double bad[] = {std::nan(""), -0.5, std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity()};
  for (double level : bad) {
    MiniWaveformLevels m;
    for (int t = 0; t < 30; ++t)
      m.tick(1.0, 10);
    const double before = m.barLevels()[4];
    const double previous = m.previousLevel();
    m.tick(level, 10);
    EXPECT_NEAR(m.previousLevel(), previous * 0.6, 1e-12) << level;
    const double target = std::min(MiniWaveformLevels::weight(4, 10) * previous * 0.6 * 1.15, 1.0);
    // Falling covers only 0.18 of the distance per tick, against half when rising. The target
    // already uses the smoothed level of this tick.
    EXPECT_NEAR(m.barLevels()[4], before + (target - before) * 0.18, 1e-12) << level;
    for (int t = 0; t < 400; ++t)
      m.tick(level, 10);
    EXPECT_LT(m.barLevels()[4], 1e-6) << level;
    EXPECT_GE(m.barLevels()[4], 0) << level;
    EXPECT_DOUBLE_EQ(m.barHeight(4, MiniWaveformMetrics::standardPanel()),
                     3 + 15 * m.barLevels()[4]);
  }
  MiniWaveformLevels none;
  // With no bars the level still advances, and every bar stays at 0.
  none.tick(1.0, 0);
  EXPECT_NEAR(none.previousLevel(), 0.4, 1e-12);
  for (double b : none.barLevels())
    EXPECT_EQ(b, 0);
  EXPECT_EQ(MiniWaveformLevels::accessibilityValue(0.04f), "Quiet");
  EXPECT_EQ(MiniWaveformLevels::accessibilityValue(0.0401f), "Hearing speech");
}

// The first two seconds ease out as 0.85 * (1 - (1 - t / 2)^2.5). After that it gains 0.02 a
// second until the cap: 0.85 + 3.5 * 0.02 = 0.92 at 5.5 seconds.
TEST(PillProgressBar, RunsTo85PercentIn2SecondsAndWaitsAt92) {
  EXPECT_EQ(PillProgressBar::progress(0), 0);
  EXPECT_NEAR(PillProgressBar::progress(1), 0.85 * (1 - std::pow(0.5, 2.5)), 1e-12); // ~0.70
  EXPECT_NEAR(PillProgressBar::progress(2), 0.85, 1e-12);
  EXPECT_NEAR(PillProgressBar::progress(3), 0.87, 1e-12);
  EXPECT_NEAR(PillProgressBar::progress(5.5), 0.92, 1e-12);
  EXPECT_NEAR(PillProgressBar::progress(10), 0.92, 1e-12);
}

// Cancelled keeps the third flag on, as processing does, while done, error and noSpeech clear all
// three.
TEST(PanelControlState, ByTakeState) {
  using S = FloatingPanelState;
  const std::pair<S, PanelControlState> table[] = {
      {S::recording, {true, true, true}},   {S::processing, {false, false, true}},
      {S::reviewing, {false, true, true}},  {S::done, {false, false, false}},
      {S::cancelled, {false, false, true}}, {S::error, {false, false, false}},
      {S::noSpeech, {false, false, false}},
  };
  for (const auto& [state, expected] : table)
    EXPECT_EQ(PanelControlState::of(state), expected) << rawValue(state);
}

// A curve must hit 0 and 1 exactly at its ends, so that an animation starts and stops on its true
// values. In between, ease-out may not run backwards.
TEST(TimingCurve, BezierAndSpringProgress) {
  const auto easeOut = TimingCurve::easeOut(0.15);
  EXPECT_EQ(easeOut.progress(0), 0);
  EXPECT_EQ(easeOut.progress(0.15), 1);
  EXPECT_GT(easeOut.progress(0.075), 0.5); // ease-out is ahead at half time
  double last = 0;
  for (double t = 0; t <= 0.15; t += 0.005) {
    EXPECT_GE(easeOut.progress(t), last - 1e-9);
    last = easeOut.progress(t);
  }
  const auto steps = TimingCurve::bezier(0.16, 1, 0.3, 1, 0.52); // the notch's opening curve
  EXPECT_GT(steps.progress(0.1), 0.6);

  const auto critical = TimingCurve::spring(0.34, 1.0);
  const auto bouncy = TimingCurve::spring(0.5, 0.65);
  double peak = 0;
  for (double t = 0; t < 1.5; t += 0.01) {
    EXPECT_LE(critical.progress(t), 1 + 1e-9);
    peak = std::max(peak, bouncy.progress(t));
  }
  EXPECT_GT(peak, 1.02); // under-damped: overshoots
  EXPECT_EQ(critical.progress(critical.settleTime()), 1);
  // Progress becomes exactly 1 at settleTime(). Just before that it must be within 0.002, or the
  // final step would show as a jump.
  EXPECT_NEAR(bouncy.progress(bouncy.settleTime() - 1e-6), 1, 2e-3);
}

} // namespace
} // namespace orv
