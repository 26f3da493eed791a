// The onboarding's drawn building blocks, recorded rather than compared by pixel: the card
// style, the wrapping layout, the fitted stage, stickers, the streak and speed stages and the
// pill progress bar, on the manual clock and the shared frame timer.
#include <gtest/gtest.h>

#include "app/dictation/take/views/Palette.h"
#include "app/onboarding/flow/views/ComparisonBars.h"
#include "app/onboarding/flow/views/FittedStage.h"
#include "app/onboarding/flow/views/FrameTicker.h"
#include "app/onboarding/flow/views/OnboardingCardStyle.h"
#include "app/onboarding/flow/views/OnboardingFlowLayout.h"
#include "app/onboarding/flow/views/PillProgressBarView.h"
#include "app/onboarding/flow/views/SpeedRaceStageView.h"
#include "app/onboarding/flow/views/StickerIcon.h"
#include "app/onboarding/flow/views/StreakStageView.h"
#include "app/onboarding/flow/views/testing/PinnedFonts.h"
#include "app/onboarding/flow/views/testing/RecordingPaintDevice.h"
#include "app/testkit/XvfbSession.h"
#include "base/ManualClock.h"
#include "platform/screens/ReduceMotion.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <memory>

namespace orv {
namespace {

using testing::RecordingPaintDevice;

// Each test builds a view on the fixture's manual clock, moves time by hand and then checks
// getters, a recording of what was painted, or the count returned by a hand-driven tick of the
// shared frame timer. Stage recordings go through record(), which paints without showing the
// widget; motion that depends on appearing is tested with real show and hide calls. The launch
// arguments and the reduce-motion reader are process-wide state, so the fixture resets them around
// each test. A test that wants the still look switches the arguments first and then records or
// builds its view.
class OnboardingViews : public ::testing::Test {
protected:
  // Runs once, before the first test of the suite. The counter width test measures text, so its
  // result rests on the fonts pinned here rather than on those installed.
  static void SetUpTestSuite() {
    testing::XvfbSession::ensure();
    testing::pinDejaVuFonts();
  }
  void SetUp() override {
    // A fixed reader keeps the desktop's own reduce-motion setting from deciding whether stages
    // move.
    ReduceMotion::setReader([] { return false; });
    StageDriver::setLaunchArguments({"orv_tests"});
  }
  // GoogleTest runs this even when an ASSERT ends the test body early, so a snapshot flag set by
  // one test does not leak into the next.
  void TearDown() override {
    ReduceMotion::setReader([] { return false; });
    StageDriver::setLaunchArguments({"orv_tests"});
  }
  // With this flag stages draw their fixed final frame whatever the clock says. It stays in force
  // until the arguments are set again, at the latest in TearDown.
  static void snapshotLaunch() { StageDriver::setLaunchArguments({"orv_tests", "--ui-snapshot"}); }
  // Draws a stage on a recording device at its natural size.
  static std::unique_ptr<RecordingPaintDevice> record(StageView& stage) {
    // The device lives on the heap because the caller reads it after the painter is gone. On
    // return the pointer moves out first and the painter ends afterwards, on a device whose
    // address has not changed.
    auto device = std::make_unique<RecordingPaintDevice>(int(stage.natural().width()),
                                                         int(stage.natural().height()));
    QPainter p(device.get());
    stage.paintStage(p, QRectF(QPointF(0, 0), stage.natural()));
    return device;
  }

  // A new clock for each test, as GoogleTest builds a new fixture each time. Views are given this
  // clock and are locals of the test body, so they are destroyed before it.
  ManualClock clock_;
};

TEST_F(OnboardingViews, CardStyleBordersInsideTheEdgeAndSelectingMovesNothing) {
  for (bool selected : {false, true}) {
    SCOPED_TRACE(selected);
    RecordingPaintDevice device(200, 100);
    {
      // The inner scope ends the painter before the recorded shapes are read.
      QPainter p(&device);
      OnboardingCardStyle{selected}.paint(p, QRectF(10, 10, 180, 80));
    }
    ASSERT_EQ(device.shapes().size(), 2u);
    const auto& fill = device.shapes()[0];
    EXPECT_EQ(fill.fill, QColor::fromRgbF(0.11f, 0.11f, 0.13f));
    EXPECT_EQ(fill.bounds, QRectF(10, 10, 180, 80));
    const auto& border = device.shapes()[1];
    const double w = selected ? 1.5 : 1;
    EXPECT_EQ(border.strokeWidth, w);
    EXPECT_EQ(border.stroke, selected ? Palette::accent.dark : QColor::fromRgbF(1, 1, 1, 0.1f));
    // The stroke's centre line is inset by half its width: it stays within the card.
    EXPECT_EQ(border.bounds, QRectF(10 + w / 2, 10 + w / 2, 180 - w, 80 - w));
  }
}

// The parent owns the chip. A fixed size keeps style and font from changing the measurements.
QWidget* fixedChip(QWidget* parent, int w, int h) {
  auto* chip = new QWidget(parent);
  chip->setFixedSize(w, h);
  return chip;
}

// At a width of 120 two chips take 50 + 8 + 50 = 108 and a third would need 166, so it wraps: the
// height is 20 + 8 + 20 = 48. The measured width is that of the widest row, not the width offered.
TEST_F(OnboardingViews, FlowLayoutMeasuresAndPlacesItsChildrenAlike) {
  QWidget host;
  auto* flow = new OnboardingFlowLayout(8, &host);
  std::vector<QWidget*> chips;
  for (int i = 0; i < 3; ++i) {
    chips.push_back(fixedChip(&host, 50, 20));
    flow->addWidget(chips.back());
  }
  EXPECT_EQ(flow->measure(120.0), (FlowLayoutEngine::Size{108, 48}));
  EXPECT_EQ(flow->heightForWidth(120), 48);
  EXPECT_EQ(flow->sizeHint(), QSize(166, 20)); // no width: one row
  // The host is never shown, so the placing is triggered by hand, with exactly the measured size:
  // a row that fits to the pixel must not wrap.
  flow->setGeometry(QRect(0, 0, 108, 48));
  EXPECT_EQ(chips[0]->geometry(), QRect(0, 0, 50, 20));
  EXPECT_EQ(chips[1]->geometry(), QRect(58, 0, 50, 20));
  EXPECT_EQ(chips[2]->geometry(), QRect(0, 28, 50, 20));

  // Without children there is no stray spacing in either direction.
  QWidget empty;
  auto* none = new OnboardingFlowLayout(8, &empty);
  EXPECT_EQ(none->sizeHint(), QSize(0, 0));
  EXPECT_EQ(none->heightForWidth(100), 0);
}

// The smaller of the width and height ratios decides, held between 0.3 and 1.4. For 2000 by 129
// the ratios are about 4.1 and 0.5, so 0.5 wins.
TEST_F(OnboardingViews, FittedStageScalesBetweenThreeTenthsAndOnePointFour) {
  struct FitCase {
    const char* name;
    QSizeF available;
    double scale;
  };
  const QSizeF natural(488, 258);
  const std::vector<FitCase> cases = {
      {"natural size", natural, 1},
      {"twice", natural * 2, 1.4},
      {"a tenth", natural / 10, 0.3},
      {"wide and short: the height decides", {2000, 129}, 0.5},
      {"tall and narrow: the width decides", {244, 2000}, 0.5},
      {"nothing", {0, 0}, 0.3},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(FittedStage::scale(natural, c.available), c.scale, 1e-12);
    // The frame is centred even when it is larger than the space: with nothing available it is
    // still 146.4 by 77.4, around the origin.
    const QRectF frame = FittedStage::contentFrame(natural, c.available);
    EXPECT_NEAR(frame.center().x(), c.available.width() / 2, 1e-9);
    EXPECT_NEAR(frame.center().y(), c.available.height() / 2, 1e-9);
    EXPECT_NEAR(frame.width(), natural.width() * c.scale, 1e-9);
  }
  // Here the same rule is checked on real widgets. Their geometry is in whole pixels, hence the
  // tolerance of 1 against 632.8 by 347.2.
  FittedStage stage(StreakStageView::naturalSize, new StreakStageView(clock_));
  stage.resize(904, 496);
  stage.show();
  // Twice the natural size: 1.4 times, centred.
  const QRect content = stage.content()->geometry();
  EXPECT_NEAR(content.width(), 452 * 1.4, 1);
  EXPECT_NEAR(content.height(), 248 * 1.4, 1);
  EXPECT_NEAR(content.center().x(), 452, 1);
  EXPECT_NEAR(content.center().y(), 248, 1);
}

TEST_F(OnboardingViews, AStickerWithoutItsPictureDrawsItsSymbolAtSeventyTwoPercent) {
  // If the picture did not load, the first half of the test would be looking at the fallback
  // symbol instead.
  ASSERT_FALSE(StickerIcon::image(Sticker::clock).isNull());
  RecordingPaintDevice pictured(100, 100);
  {
    QPainter p(&pictured);
    StickerIcon::draw(p, Sticker::clock, "clock.fill", QRectF(0, 0, 100, 100));
  }
  ASSERT_EQ(pictured.shapes().size(), 1u);
  EXPECT_EQ(pictured.shapes()[0].bounds, QRectF(0, 0, 100, 100)); // the picture, fitted

  // A folder that does not exist forces the symbol path. The folder is shared by the stickers, so
  // it is set back at the end for later tests.
  StickerIcon::setImageFolder("/nonexistent");
  for (auto [sticker, symbol] :
       {std::pair{Sticker::flame, "flame.fill"}, std::pair{Sticker::bolt, "bolt.fill"},
        std::pair{Sticker::email, "envelope.fill"}}) {
    SCOPED_TRACE(symbol);
    RecordingPaintDevice device(100, 100);
    {
      QPainter p(&device);
      StickerIcon::draw(p, sticker, symbol, QRectF(0, 0, 100, 100));
    }
    // A symbol may consist of several shapes, so their bounds are united before the size is
    // judged.
    ASSERT_FALSE(device.shapes().empty());
    QRectF drawn;
    for (const auto& s : device.shapes()) {
      drawn |= s.bounds;
      // Shapes without a fill are skipped, and rgb() leaves out alpha, so the tint is compared
      // regardless of transparency.
      if (s.fill.isValid())
        EXPECT_EQ(s.fill.rgb(), Palette::accent.dark.rgb());
    }
    // Within the centred 72-point square and filling most of it.
    EXPECT_TRUE(QRectF(13.5, 13.5, 73, 73).contains(drawn)) << drawn.x() << " " << drawn.width();
    EXPECT_GT(std::max(drawn.width(), drawn.height()), 50);
  }
  StickerIcon::setImageFolder(":/stickers");
}

// Nothing moves before the first show. The tick returns 1 while the sticker moves, and once it has
// come to rest a tick returns 0 and leaves the timer stopped.
TEST_F(OnboardingViews, StickerViewPopsInOnShowAndRestsUnderTheFrameTimer) {
  auto sticker =
      std::make_unique<StickerIcon>(Sticker::mic, 38, "mic.fill", 2, false, std::nullopt, clock_);
  EXPECT_FALSE(sticker->motion().hasAppeared());
  sticker->show();
  EXPECT_TRUE(sticker->motion().hasAppeared());
  EXPECT_TRUE(FrameTicker::shared().isRunning());
  EXPECT_EQ(FrameTicker::shared().tick(), 1);
  clock_.advanceSeconds(3);
  EXPECT_EQ(FrameTicker::shared().tick(), 0);
  EXPECT_FALSE(FrameTicker::shared().isRunning());
  // A new wag value wakes the resting sticker and puts it back on the timer, with no new show.
  sticker->setWagOn(1);
  EXPECT_EQ(FrameTicker::shared().tick(), 1);
  sticker->hide();
  EXPECT_EQ(FrameTicker::shared().tick(), 0); // hidden views are never repainted
}

TEST_F(OnboardingViews, StreakStageDrawsItsCountersAndCaption) {
  StreakStageView view(clock_);
  // 0.565 of twelve seconds is 6.78 s, a moment when both counters are still on their way to 14
  // and 48.
  clock_.advanceSeconds(0.565 * 12);
  auto midway = record(view);
  EXPECT_TRUE(midway->drew("10 days"));
  EXPECT_TRUE(midway->drew("36"));
  EXPECT_TRUE(midway->drew("Current streak"));
  EXPECT_TRUE(midway->drew("Notes captured"));
  EXPECT_TRUE(midway->drew("Two weeks, one after another."));
  EXPECT_FALSE(midway->drew("0 missed")); // the chip comes at 0.84
  EXPECT_EQ(view.accessibleName(),
            "A fourteen day streak with no days missed, and 48 notes captured across them.");

  // The clock stays at 6.78 s and the view is the same one, so the change to the final counts
  // comes from the launch arguments alone, which are honoured after construction too.
  snapshotLaunch();
  auto still = record(view);
  EXPECT_TRUE(still->drew("14 days"));
  EXPECT_TRUE(still->drew("48"));
  EXPECT_TRUE(still->drew("0 missed"));
  // The closing caption is caught at partial opacity in the still frame, so its presence alone
  // would not be enough to check.
  const auto* last = still->findText("Forty-eight notes that would not otherwise exist.");
  ASSERT_NE(last, nullptr);
  EXPECT_NEAR(last->opacity, 0.286, 0.001);
  EXPECT_FALSE(still->drew("Not one of them missed."));
  // Every dot of every day is drawn: 48 accent circles of 5 points.
  int dots = 0;
  // The valid fill leaves out outlines, and the opacity limit leaves out dots that are not fully
  // shown.
  for (const auto& s : still->shapes())
    if (std::abs(s.bounds.width() - 5) < 0.01 && s.fill.isValid() && s.opacity > 0.99)
      ++dots;
  EXPECT_EQ(dots, 48);
}

// A still stage shown on screen must not keep the frame timer awake.
TEST_F(OnboardingViews, StillStagesDrawTheFinalFrameWithoutRepaints) {
  snapshotLaunch();
  auto view = std::make_unique<StreakStageView>(clock_);
  view->resize(452, 248);
  view->show();
  EXPECT_FALSE(view->isMoving());
  EXPECT_EQ(FrameTicker::shared().tick(), 0);
  EXPECT_FALSE(FrameTicker::shared().isRunning());

  StageDriver::setLaunchArguments({"orv_tests"});
  // Showing a visible widget again sends no show event, so it is hidden first to make it appear
  // anew under the normal arguments.
  view->hide();
  view->show();
  EXPECT_TRUE(view->isMoving());
  EXPECT_EQ(FrameTicker::shared().tick(), 1);
}

// A counter that changes must not shift the text beside it. The digit 1 is the telling case, being
// narrower than the others in many proportional fonts.
TEST_F(OnboardingViews, CountersUseDigitsOfEqualWidth) {
  const QFontMetricsF day(Palette::font(30, QFont::Bold));
  const QFontMetricsF notes(Palette::font(20, QFont::Bold));
  EXPECT_EQ(day.horizontalAdvance("10 days"), day.horizontalAdvance("14 days"));
  EXPECT_EQ(day.horizontalAdvance("11 days"), day.horizontalAdvance("88 days"));
  EXPECT_EQ(notes.horizontalAdvance("36"), notes.horizontalAdvance("48"));
  EXPECT_EQ(notes.horizontalAdvance("1"), notes.horizontalAdvance("7"));
}

TEST_F(OnboardingViews, SpeedStageGrowsItsBarsOnceOrShowsThemFullWhenStill) {
  auto view = std::make_unique<SpeedRaceStageView>(162, 40, clock_);
  EXPECT_FALSE(view->grown());
  // Recorded before the first show, at zero growth: the texts do not wait for the bars.
  auto collapsed = record(*view);
  // The wording follows from the two speeds: 162 / 40 is about 4, and sixty words take 60 / 162 of
  // a minute, about 22 s, or 60 / 40 of one, which is 90 s.
  for (const char* text : {"4x faster", "Speaking against typing", "Speaking", "Typing", "162 wpm",
                           "40 wpm", "The same sixty words: 22 seconds spoken, 90 seconds typed."})
    EXPECT_TRUE(collapsed->drew(text)) << text;
  EXPECT_EQ(view->accessibleName(), "Speaking at 162 words a minute, against typing at 40. "
                                    "About four times the pace.");
  const auto& rows = view->content().rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[0].id, rows[1].id);
  EXPECT_EQ(ComparisonBars::fillWidth(view->content(), rows[1], view->growth()), 0);

  view->resize(452, 240);
  view->show();
  EXPECT_TRUE(view->grown());
  // The growth must be over by 0.55 s. Halfway there only a range is checked, which asks for more
  // than half but leaves the exact easing curve open.
  clock_.advanceSeconds(0.275);
  const double half = view->growth();
  EXPECT_GT(half, 0.5);
  EXPECT_LT(half, 1);
  clock_.advanceSeconds(0.275);
  EXPECT_EQ(view->growth(), 1);
  // The faster speed fills the lane of 452, so typing gets 40 / 162 of it, about 111.6.
  EXPECT_NEAR(ComparisonBars::fillWidth(view->content(), rows[1], 1), 452 * 40.0 / 162, 1e-9);
  EXPECT_NEAR(ComparisonBars::fillWidth(view->content(), rows[1], 1) / 452, 0.247, 0.0005);
  // The typing fill as drawn: white at 30 % × 75 %.
  auto grown = record(*view);
  bool typingFill = false;
  // The typing fill is recognised by its width, which sets it apart from the full-width track; if
  // several shapes match, the last one decides.
  for (const auto& s : grown->shapes())
    if (std::abs(s.bounds.width() - 452 * 40.0 / 162) < 0.01 && s.fill.isValid())
      typingFill = std::abs(s.fill.alphaF() - 0.225) < 0.01;
  EXPECT_TRUE(typingFill);

  snapshotLaunch();
  // Built under the snapshot flag, the stage is fully grown without being shown or any time
  // passing.
  SpeedRaceStageView still(162, 40, clock_);
  EXPECT_TRUE(still.grown());
  EXPECT_EQ(still.growth(), 1);
}

// A sticker is set but no headline, and the sticker must then stay out. fillWidth raises a
// negative fraction to 0 but does not cut one above 1: 1.5 gives 678, wider than the lane of 452.
TEST_F(OnboardingViews, ComparisonBarsWithoutAHeadlineHaveNoStickerAndClampFills) {
  ComparisonBars::Content content;
  content.rows.emplace_back("Less", "−", -0.5, false);
  content.rows.emplace_back("More", "+", 1.5, true);
  content.sticker = Sticker::bolt;
  content.stickerFallback = "bolt.fill";
  EXPECT_EQ(ComparisonBars::fillWidth(content, content.rows[0], 1), 0);
  EXPECT_EQ(ComparisonBars::fillWidth(content, content.rows[1], 1), 452 * 1.5);
  // The device is wider than the frame so that the overlong fill of 678 still lies on it.
  RecordingPaintDevice device(700, 240);
  {
    QPainter p(&device);
    ComparisonBars::paintFrame(p, QRectF(0, 0, 452, 240), content, 1);
  }
  for (const auto& s : device.shapes())
    EXPECT_GT(s.bounds.height(), 30) << "only tracks and fills, no sticker";
  EXPECT_EQ(device.texts().front().text, "Less"); // the lanes start at the top
}

// The fill counts from appearing, not from construction, so the five seconds before show() leave
// it at 0.
TEST_F(OnboardingViews, PillBarFillsFromShowingFreezesAndRestarts) {
  auto bar =
      std::make_unique<PillProgressBarView>(true, 3, QColor::fromRgbF(1, 1, 1, 0.18f), clock_);
  bar->resize(38, 3);
  clock_.advanceSeconds(5);
  bar->show(); // appearing starts from empty
  EXPECT_EQ(bar->bar().fill(), 0);
  clock_.advanceSeconds(1);
  EXPECT_EQ(FrameTicker::shared().tick(), 1);
  EXPECT_NEAR(bar->bar().fill(), 0.70, 0.001);
  // Deactivating keeps the fill where it was and takes the bar off the timer; activating again
  // starts from 0 instead of resuming at 0.70.
  bar->setActive(false);
  clock_.advanceSeconds(2);
  EXPECT_EQ(FrameTicker::shared().tick(), 0);
  EXPECT_NEAR(bar->bar().fill(), 0.70, 0.001);
  bar->setActive(true);
  EXPECT_EQ(bar->bar().fill(), 0);
  clock_.advanceSeconds(10);
  // This tick brings the fill to its cap of 0.92, short of a full bar. Its count is not checked;
  // the next one shows that the bar has come to rest.
  FrameTicker::shared().tick();
  EXPECT_NEAR(bar->bar().fill(), 0.92, 1e-12);
  EXPECT_EQ(FrameTicker::shared().tick(), 0); // full: nothing moves any more

  RecordingPaintDevice device(100, 10);
  {
    QPainter p(&device);
    // A bar 3 high in a box of 10 starts at (10 - 3) / 2 = 3.5, and half of 100 gives the width of
    // 50. The fill is the second shape, painted over the first, and the last argument, false,
    // selects the light accent.
    PillProgressBarView::paintFill(p, QRectF(0, 0, 100, 10), 0.5, 3, Qt::gray, false);
  }
  ASSERT_EQ(device.shapes().size(), 2u);
  EXPECT_EQ(device.shapes()[1].bounds, QRectF(0, 3.5, 50, 3));
  EXPECT_EQ(device.shapes()[1].fill, Palette::accent.light);
}

TEST_F(OnboardingViews, DecorationsAreHiddenFromAssistiveTechnology) {
  StickerIcon sticker(Sticker::note, 24, "doc.text.fill", 0, true, std::nullopt, clock_);
  PillProgressBarView bar(true, 3, Qt::gray, clock_);
  // The list type is spelled out because the two pointers differ in type and would not deduce to a
  // common one.
  for (QWidget* decoration : std::initializer_list<QWidget*>{&sticker, &bar}) {
    // Qt keeps the returned interface in its own cache, so the test does not delete it.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(decoration);
    ASSERT_NE(iface, nullptr);
    EXPECT_TRUE(iface->state().invisible);
    EXPECT_EQ(iface->childCount(), 0);
    EXPECT_TRUE(iface->text(QAccessible::Name).isEmpty());
  }
  // A stage, in contrast, speaks as one element: a single sentence as its name and no children for
  // the painted texts.
  StreakStageView stage(clock_);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&stage);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->text(QAccessible::Name), stage.accessibleName());
  EXPECT_EQ(iface->childCount(), 0);
}

} // namespace
} // namespace orv
