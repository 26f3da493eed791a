// The stage clock, its captions, and the figures of the streak and speed stages, driven by
// progress values and the manual clock.
#include "app/onboarding/flow/SpeedRaceFigures.h"
#include "app/onboarding/flow/StageCaption.h"
#include "app/onboarding/flow/StageDriver.h"
#include "app/onboarding/flow/StreakStage.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "platform/screens/ReduceMotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {
namespace {

class StillModeGuard {
public:
  StillModeGuard(bool reduceMotion, std::vector<std::string> args) {
    ReduceMotion::setReader([reduceMotion] { return reduceMotion; });
    StageDriver::setLaunchArguments(std::move(args));
  }
  ~StillModeGuard() {
    ReduceMotion::setReader([] { return false; });
    StageDriver::setLaunchArguments({"orv_tests"});
  }
};

TEST(StageDriver, LoopsFadesAtTheSeamsAndHoldsTheFinalFrame) {
  struct DriverCase {
    double e;
    double p;
    double fade;
  };
  const std::vector<DriverCase> cases = {
      {0, 0, 0},  {0.225, 0.01875, 0.5}, {0.45, 0.0375, 1}, {6, 0.5, 1}, {12, 1, 1},
      {13, 1, 1}, {13.55, 1, 1},         {13.775, 1, 0.5},  {14, 0, 0},  {20, 0.5, 1},
      {-1, 1, 1}, {-14.225, 1, 0.5}};
  for (const DriverCase& c : cases) {
    SCOPED_TRACE(c.e);
    const StageFrame f = StageDriver::frameAt(12, 2, 0.45, c.e);
    EXPECT_NEAR(f.p, c.p, 1e-9);
    EXPECT_NEAR(f.fade, c.fade, 1e-9);
    EXPECT_EQ(f.elapsed, c.e); // not wrapped
  }
  // No seam fade: always opaque. A loop of no length: the final frame, never a division by 0.
  EXPECT_EQ(StageDriver::frameAt(12, 2, 0, 0).fade, 1);
  EXPECT_EQ(StageDriver::frameAt(0, 0, 0.45, 3), (StageFrame{1, 1, 3}));
  EXPECT_EQ(StageDriver::frameAt(12, 2, 0.45, std::nan("")), (StageFrame{1, 1, 0}));
}

TEST(StageDriver, ReadsTheClockFromItsStartAndIsStillUnderReduceMotionOrSnapshot) {
  ManualClock clock;
  StageDriver driver(12, 2, clock.now());
  {
    StillModeGuard moving(false, {"orvindle"});
    EXPECT_FALSE(StageDriver::isStill());
    clock.advanceSeconds(6);
    EXPECT_EQ(driver.frame(clock.now()), (StageFrame{0.5, 1, 6}));
  }
  for (auto [reduce, args] :
       {std::pair{true, std::vector<std::string>{"orvindle"}},
        std::pair{false, std::vector<std::string>{"orvindle", "--ui-snapshot"}}}) {
    StillModeGuard still(reduce, args);
    EXPECT_TRUE(StageDriver::isStill());
    EXPECT_EQ(driver.frame(clock.now()), (StageFrame{1, 1, 0}));
  }
  StillModeGuard other(false, {"orvindle", "--UI-SNAPSHOT", "ui-snapshot"});
  EXPECT_FALSE(StageDriver::isStill());
}

TEST(StageCaption, CrossFadesBeatsAtTheirBounds) {
  const std::vector<double> bounds = {0, 0.5, 1};
  struct CaptionCase {
    double p;
    double first;
    double second;
  };
  for (const CaptionCase& c : std::vector<CaptionCase>{
           {0, 1, 0}, {0.2, 1, 0}, {0.5, 0, 0}, {0.52, 0, 0.5714}, {0.9, 0, 1}, {1, 0, 0}}) {
    SCOPED_TRACE(c.p);
    EXPECT_NEAR(StageCaption::opacity(0, bounds, c.p), c.first, 1e-4);
    EXPECT_NEAR(StageCaption::opacity(1, bounds, c.p), c.second, 1e-4);
  }
  // As many bounds as beats: the last beat has no slice.
  EXPECT_EQ(StageCaption::opacity(1, {0, 0.5}, 0.7), 0);
  EXPECT_EQ(StageCaption::opacity(0, {}, 0), 0);
}

TEST(StreakStage, CountersFlameAndChipFollowTheFill) {
  const StreakStage stage;
  EXPECT_EQ(stage.totalNotes(), 48);
  EXPECT_EQ(stage.rows(), 2);
  // At fill 0.75: ten days, 35 notes plus one of the eleventh day's three.
  EXPECT_EQ(stage.days(0.565), 10);
  EXPECT_EQ(stage.dayCounterText(0.565), "10 days");
  // One day is "1 day" on the way up, never "1 days".
  for (double p = 0; p <= 1; p += 0.001)
    if (stage.days(p) == 1)
      EXPECT_EQ(stage.dayCounterText(p), "1 day") << p;
  EXPECT_EQ(stage.notes(0.565), 36);
  // The final frame.
  EXPECT_EQ(stage.days(1), 14);
  EXPECT_EQ(stage.notes(1), 48);
  EXPECT_DOUBLE_EQ(stage.flameScale(1), 1);
  EXPECT_EQ(stage.confirm(1), 1);
  EXPECT_NEAR(StageCaption::opacity(3, stage.beatBounds, 1), 0.286, 0.001);
  EXPECT_EQ(StageCaption::opacity(2, stage.beatBounds, 1), 0);
  // Nothing yet at the start; the flame pops above 1 while it settles.
  EXPECT_EQ(stage.notes(0), 0);
  EXPECT_DOUBLE_EQ(stage.flameScale(0), 0.72);
  double peak = 0;
  for (double p = stage.fillEnd; p <= stage.flameEnd; p += 0.0005)
    peak = std::max(peak, stage.flameScale(p));
  EXPECT_NEAR(peak, 1.06, 1e-4);
  EXPECT_EQ(stage.accessibilityLabel(),
            "A fourteen day streak with no days missed, and 48 notes captured across them.");
}

TEST(StreakStage, EasingsAndWindows) {
  // Back-out overshoots with the constant 1.1 (the common 1.70158 peaks near 1.10).
  EXPECT_NEAR(StreakStage::backOut(0.65), 1.0452, 0.001);
  EXPECT_EQ(StreakStage::backOut(0), 0);
  EXPECT_EQ(StreakStage::backOut(1), 1);
  EXPECT_DOUBLE_EQ(StreakStage::easeOutCubic(0.5), 0.875);
  EXPECT_EQ(StreakStage::window(0.5, 0.5, 0.49), 0);
  EXPECT_EQ(StreakStage::window(0.5, 0.5, 0.5), 1);
  EXPECT_EQ(StreakStage::window(0.2, 0.4, std::nan("")), 0);
}

TEST(StreakStage, CellsAppearAndFillInTurnWithTheirDots) {
  const StreakStage stage;
  // The last of fourteen cells finishes appearing at 0.178.
  EXPECT_NEAR(stage.cellAt(13, 0.178).draw, 1, 1e-12);
  EXPECT_LT(stage.cellAt(13, 0.17).draw, 1);
  EXPECT_NEAR(stage.cellAt(0, 0).scale, 0.9, 1e-12);
  // Each day fills over 1/14 of the fill phase and swells to 1.06 halfway.
  const double s = (0.72 - 0.1) / 14;
  const double half = 1 - std::cbrt(0.5); // ease-out cubic reaches 0.5 here
  EXPECT_NEAR(stage.cellAt(3, 0.1 + 3 * s + half * s).scale, 1.06, 1e-9);
  EXPECT_EQ(stage.cellAt(3, 0.1 + 3 * s).dayFill, 0);
  EXPECT_EQ(stage.cellAt(3, 0.1 + 4 * s).dayFill, 1);
  // Dots of a day with 5 notes: rows of three and two, appearing one after another.
  EXPECT_EQ(StreakStage::dotRows(5), (std::vector<int>{3, 2}));
  EXPECT_EQ(StreakStage::dotRows(3), (std::vector<int>{3}));
  EXPECT_TRUE(StreakStage::dotRows(0).empty());
  EXPECT_NEAR(StreakStage::dotProgress(0, 5, 0.1), 0.5, 1e-12);
  EXPECT_EQ(StreakStage::dotProgress(1, 5, 0.1), 0);
  EXPECT_NEAR(StreakStage::dotProgress(4, 5, 1), 1, 1e-12);
}

TEST(StreakStage, AnEmptyWeekAndABadColumnCountStillDraw) {
  StreakStage empty;
  empty.dailyNotes = {};
  EXPECT_EQ(empty.rows(), 0);
  EXPECT_EQ(empty.days(1), 0);
  EXPECT_EQ(empty.notes(1), 0);
  EXPECT_EQ(empty.confirm(1), 1);

  std::vector<std::string> lines;
  Log::setSink([&](const std::string& line) { lines.push_back(line); });
  for (int columns : {0, -3}) {
    StreakStage bad;
    bad.columns = columns;
    const StreakStage made = bad.made();
    EXPECT_EQ(made.columns, 1);
    EXPECT_EQ(made.rows(), 14);
  }
  Log::setSink({});
  EXPECT_EQ(lines.size(), 1u); // logged once
}

TEST(SpeedRaceFigures, TextsAndTheTypingShare) {
  const SpeedRaceFigures figures(162, 40);
  EXPECT_EQ(figures.headline(), "4x faster");
  EXPECT_STREQ(SpeedRaceFigures::headlineNote, "Speaking against typing");
  EXPECT_EQ(figures.spokenValue(), "162 wpm");
  EXPECT_EQ(figures.typedValue(), "40 wpm");
  EXPECT_EQ(figures.caption(), "The same sixty words: 22 seconds spoken, 90 seconds typed.");
  EXPECT_NEAR(figures.typedFraction() * 452, 111.6, 0.05);
  // Halves round away from zero: 150 / 60 = 2.5.
  EXPECT_EQ(SpeedRaceFigures(150, 60).headline(), "3x faster");

  std::vector<std::string> lines;
  Log::setSink([&](const std::string& line) { lines.push_back(line); });
  const SpeedRaceFigures zero(0, -5);
  const SpeedRaceFigures zeroAgain(100, 0);
  Log::setSink({});
  EXPECT_EQ(zero.spokenWPM, 1);
  EXPECT_EQ(zero.typedWPM, 1);
  EXPECT_EQ(zero.headline(), "1x faster");
  EXPECT_EQ(zero.caption(), "The same sixty words: 3600 seconds spoken, 3600 seconds typed.");
  EXPECT_EQ(zeroAgain.headline(), "100x faster");
  EXPECT_EQ(lines.size(), 1u);
}

} // namespace
} // namespace orv
