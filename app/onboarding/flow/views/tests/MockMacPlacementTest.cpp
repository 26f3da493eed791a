// The drawn Mac and the placement preview: the laptop's and the desktop's fit, the notch
// island, the preview's take task, camera and words, the placement step's demo loop, and the
// real container on its placement step, all on the manual clock.
#include <gtest/gtest.h>

#include "app/account/views/AuthPrimaryPillButton.h"
#include "app/onboarding/flow/PlacementDemoLoop.h"
#include "app/onboarding/flow/PlacementSceneGeometry.h"
#include "app/onboarding/flow/PlacementTake.h"
#include "app/onboarding/flow/views/DictationPlacementScene.h"
#include "app/onboarding/flow/views/OnboardingAppWindow.h"
#include "app/onboarding/flow/views/OnboardingContainerView.h"
#include "app/onboarding/flow/views/OnboardingTransitionEffect.h"
#include "app/onboarding/flow/views/PlacementDemoStage.h"
#include "app/onboarding/flow/views/testing/PinnedFonts.h"
#include "app/onboarding/flow/views/testing/RecordingPaintDevice.h"
#include "app/onboarding/scenes/MacBookFrameGeometry.h"
#include "app/onboarding/scenes/OnboardingDesktopGeometry.h"
#include "app/onboarding/scenes/views/MacBookFrameView.h"
#include "app/onboarding/scenes/views/OnboardingDesktop.h"
#include "app/onboarding/scenes/views/OnboardingNotchIsland.h"
#include "app/testkit/XvfbSession.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "base/tests/PictureFolder.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/screens/ReduceMotion.h"
#include "platform/screens/ScriptedScreens.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

namespace orv {
namespace {

using Stage = DictationPlacementStage;

// Gives each test its own settings file in a fresh temporary folder and a clock that moves only
// when the test advances it, so the timings below are exact and no choice of placement carries
// over.
class MockMacPlacement : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // The session comes first because pinning the fonts needs a QApplication.
    testing::XvfbSession::ensure();
    testing::pinDejaVuFonts();
  }
  MockMacPlacement() {
    // The reader is shared by the whole process, so it is set on the way in and again on the way
    // out; one test below switches it to true.
    ReduceMotion::setReader([] { return false; });
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-mock-mac-XXXXXX").string();
    // mkdtemp writes the folder's real name over the XXXXXX in the string itself, so pattern is
    // the finished path afterwards.
    if (!mkdtemp(pattern.data()))
      throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    settings_ = std::make_unique<SettingsStore>(folder_ / "settings.json");
  }
  ~MockMacPlacement() override {
    ReduceMotion::setReader([] { return false; });
    // With an error code, remove_all reports a failure instead of throwing, which a destructor
    // must not let out.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  std::filesystem::path folder_;
  std::unique_ptr<SettingsStore> settings_;
  ManualClock clock_;
};

// The first box is large enough to hold the laptop, with 18 points left on both sides: 600 - 2 *
// 18 = 564. The other two are too small and get the 120-point minimum screen, whose laptop is 120
// * 1.0865 = 130.38 wide. It stays centred, so its origin turns negative: (100 - 130.38) / 2 =
// -15.19, and for the box of no height (0 - 84.48) / 2 = -42.24.
TEST_F(MockMacPlacement, DesktopFitsTheLaptopIntoItsBox) {
  using Desk = OnboardingDesktopGeometry;
  struct FitCase {
    double w, h, screen, laptopW, laptopH, x, y;
  };
  for (const FitCase& c : std::vector<FitCase>{
           {600, 400, 519.08, 564, 365.43, 18, 17.3},
           {100, 80, 120, 130.38, 84.48, -15.19, -2.24}, // centred and cut
           {10, 0, 120, 130.38, 84.48, -60.19, -42.24},
       }) {
    // Names the box's width in any failure reported from inside the loop.
    SCOPED_TRACE(c.w);
    EXPECT_NEAR(Desk::screenWidth(c.w, c.h), c.screen, 0.03);
    const ScreenRect laptop = Desk::laptopRect(c.w, c.h);
    EXPECT_NEAR(laptop.width, c.laptopW, 0.03);
    EXPECT_NEAR(laptop.height, c.laptopH, 0.03);
    EXPECT_NEAR(laptop.x, c.x, 0.05);
    EXPECT_NEAR(laptop.y, c.y, 0.05);
  }
  EXPECT_NEAR(Desk::menuBarHeightOn(380), 9.31, 1e-9);
  // Width, height and blur radius of each glow. The widths are 2.5, 2.2, 2.8 and 1 times 380, and
  // the radii 0.09, 0.1, 0.12 and 0.08 times 380.
  const double sizes[4][3] = {
      {950, 369.93, 34.2}, {836, 295.944, 38}, {1064, 246.62, 45.6}, {380, 138.107, 30.4}};
  const auto glows = Desk::wallpaperGlows();
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(glows[i].width, sizes[i][0], 0.01);
    EXPECT_NEAR(glows[i].height, sizes[i][1], 0.01);
    EXPECT_NEAR(glows[i].blurRadius, sizes[i][2], 1e-9);
  }
}

TEST_F(MockMacPlacement, LaptopProportionsRimAndNotch) {
  // A screen 400 wide makes the ratios easy to read: the lid adds a bezel of 5 on both sides to
  // reach 410, and lid and base heights add up as 271.2 + 10.4 = 281.6.
  const MacBookFrameGeometry g{400};
  EXPECT_NEAR(g.laptopWidth(), 434.6, 1e-9);
  EXPECT_NEAR(g.laptopHeight(), 281.6, 1e-9);
  EXPECT_NEAR(g.lid().width, 410, 1e-9);
  EXPECT_NEAR(g.lid().height, 271.2, 1e-9);
  EXPECT_NEAR(g.base().width, 434.6, 1e-9);
  EXPECT_NEAR(g.base().height, 10.4, 1e-9);
  // The base must end exactly at the laptop's lower edge, so that the reported height covers the
  // whole drawing.
  EXPECT_NEAR(g.base().y + g.base().height, g.laptopHeight(), 1e-9);
  EXPECT_NEAR(g.shadowBlur(), 20, 1e-9);
  EXPECT_NEAR(g.shadowOffsetY(), 12, 1e-9);
  EXPECT_NEAR(g.notch().width, 58, 1e-9);
  EXPECT_NEAR(g.notch().height, 8.48, 1e-9);
  EXPECT_NEAR(g.notchEar(), 2.6, 1e-9);
  EXPECT_NEAR(g.notchCorner(), 3.4, 1e-9);
  EXPECT_NEAR(g.camera().width, 1.8, 1e-9);
  // The screen sits centred in the lid under a 0.0125w bezel.
  EXPECT_NEAR(g.screen().midX(), g.lid().midX(), 1e-9);
  EXPECT_NEAR(g.screen().y, 5, 1e-9);
  // The rim is 0.0016 of the width but at least 0.6. The two meet at 375, since 375 * 0.0016 =
  // 0.6, so the widths sit on both sides of that point.
  for (auto [w, rim] : std::vector<std::pair<double, double>>{
           {100, 0.6}, {374.9, 0.6}, {375, 0.6}, {500, 0.8}, {1000, 1.6}})
    EXPECT_NEAR(MacBookFrameGeometry{w}.rimWidth(), rim, 1e-9) << w;
  EXPECT_NEAR(MacBookFrameGeometry{10}.groove().height, 1.055, 1e-9);

  // Drawn: the notch covers the screen's top centre only when asked for.
  for (bool notch : {true, false}) {
    // Large enough for the whole laptop: drawn from x = 10, it ends at 444.6 of 460 across and at
    // 281.6 of 300 down.
    QImage image(460, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // The content paints far beyond the screen on purpose, starting at -50 and twice the size, so
    // the dark pixels checked below show that the frame clips it or covers it.
    MacBookFrameView::paint(p, QPointF(10, 0), 400, notch, [](QPainter& s, const QSizeF& size) {
      s.fillRect(QRectF(QPointF(-50, -50), size * 2), Qt::white);
    });
    p.end();
    // A point on the notch's centre line, 3 below its top: dark when the notch is drawn, white
    // screen content when it is not.
    const QPointF notchCentre(10 + g.notch().midX(), g.notch().y + 3);
    EXPECT_EQ(QColor(image.pixel(notchCentre.toPoint())).lightness() < 40, notch);
    // The screen content never covers the bezel beside the screen nor the base.
    EXPECT_LT(QColor(image.pixel(QPointF(10 + g.screen().x - 2, 100).toPoint())).lightness(), 60);
    EXPECT_LT(QColor(image.pixel(QPointF(230, g.base().y + 6).toPoint())).lightness(), 80);
  }
}

// The width is both wings plus a gap of 132: 66 + 58 + 132 = 256 and 134 + 58 + 132 = 324. The
// gap's centre must stay at 380 however wide the left wing is, so a wider wing moves the frame
// left, from 248 to 180.
TEST_F(MockMacPlacement, NotchIslandCentresItsGapAndShrinksTowardsIt) {
  struct IslandCase {
    double left, right, width, x;
  };
  for (const IslandCase& c : std::vector<IslandCase>{{66, 58, 256, 248}, {134, 58, 324, 180}}) {
    const OnboardingNotchIslandGeometry g{c.left, c.right};
    EXPECT_DOUBLE_EQ(g.width(), c.width);
    EXPECT_DOUBLE_EQ(g.frame().x, c.x);
    EXPECT_DOUBLE_EQ(g.frame().x + g.gapCentre(), 380);
    EXPECT_DOUBLE_EQ(g.leftWing().width, c.left - 10);
    EXPECT_DOUBLE_EQ(g.rightWing().maxX(), g.frame().maxX() - 17);
  }
  OnboardingNotchIsland island(66, 58);
  auto off = island.look(clock_.now());
  // Switched off, the island is invisible and shrunk, with its anchor at the gap's centre on the
  // top edge, the point it grows from.
  EXPECT_DOUBLE_EQ(off.scaleX, 0.45);
  EXPECT_DOUBLE_EQ(off.scaleY, 0.6);
  EXPECT_DOUBLE_EQ(off.opacity, 0);
  EXPECT_EQ(off.anchor, QPointF(380, 0));
  island.setOn(true, clock_.now(), false);
  // Early enough to catch the opacity strictly between its ends, which shows that the change is
  // animated; the 2 seconds further on let it settle.
  clock_.advanceSeconds(0.1);
  const double midway = island.look(clock_.now()).opacity;
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 1);
  clock_.advanceSeconds(2);
  EXPECT_DOUBLE_EQ(island.look(clock_.now()).scaleX, 1);
  island.setOn(false, clock_.now(), true); // reduce motion: at once
  EXPECT_DOUBLE_EQ(island.look(clock_.now()).opacity, 0);
  island.setOn(true, clock_.now(), true);
  EXPECT_DOUBLE_EQ(island.look(clock_.now()).opacity, 1);
}

// The take task's stages as the clock moves, recorded at each change.
struct TakeRecorder {
  // Both callbacks capture this, so a recorder has to stay at its address while the take can still
  // call it. isNotch is read at each call rather than copied.
  explicit TakeRecorder(ManualClock& clock, bool notch = true)
      : take(
            clock, clock, [this] { return isNotch; }, [this] { seen.push_back(take.stage()); }),
        isNotch(notch) {}
  PlacementTake take;
  bool isNotch;
  std::vector<Stage> seen;
  bool saw(Stage s) const { return std::find(seen.begin(), seen.end(), s) != seen.end(); }
};

// Each block runs a take of its own on the shared clock, so only the time advanced within a block
// matters to it. The flags are given as live, then processing.
TEST_F(MockMacPlacement, TakeTaskStages) {
  { // live 0.5 s, then off: pasted, and landed 1.1 s later; never open
    TakeRecorder r(clock_);
    r.take.setFlags(true, false);
    clock_.advanceSeconds(0.5);
    r.take.setFlags(false, false);
    EXPECT_EQ(r.take.stage(), Stage::pasted);
    // The two steps bracket the 1.1 s wait: 1.09 s is just short of it and 1.11 s just past.
    clock_.advanceSeconds(1.09);
    EXPECT_EQ(r.take.stage(), Stage::pasted);
    clock_.advanceSeconds(0.02);
    EXPECT_EQ(r.take.stage(), Stage::landed);
    EXPECT_FALSE(r.saw(Stage::open));
  }
  { // live with the notch: open at the first tick after 0.6 s
    TakeRecorder r(clock_);
    r.take.setFlags(true, false);
    // 0.65 s is already past the threshold, yet the stage is still live, because the threshold is
    // looked at only on a tick. The tick at 0.7 s opens it, and elapsed reads that tick's time.
    clock_.advanceSeconds(0.65);
    EXPECT_EQ(r.take.stage(), Stage::live);
    clock_.advanceSeconds(0.05);
    EXPECT_EQ(r.take.stage(), Stage::open);
    EXPECT_NEAR(r.take.elapsed(), 0.7, 1e-9);
    r.take.setFlags(true, false); // the same pair (a level change) restarts nothing
    // A restarted task would read 1.3 here; 0.7 + 1.3 = 2.0 shows that it ran on.
    clock_.advanceSeconds(1.3);
    EXPECT_NEAR(r.take.elapsed(), 2.0, 1e-9);
    EXPECT_EQ(r.take.stage(), Stage::open);
  }
  { // the pill never opens; both flags true count as live
    TakeRecorder r(clock_, false);
    r.take.setFlags(true, true);
    // Well past the moment at which the notch would have opened.
    clock_.advanceSeconds(2);
    EXPECT_EQ(r.take.stage(), Stage::live);
    r.take.setFlags(false, true);
    EXPECT_EQ(r.take.stage(), Stage::processing);
  }
  { // a flag change during the 1.1 s wait leaves the stage to the new task
    TakeRecorder r(clock_);
    r.take.setFlags(true, false);
    clock_.advanceSeconds(0.3);
    r.take.setFlags(false, false);
    // The new take begins 0.5 s into the wait. Another 0.65 s makes 1.15 s since the paste, so a
    // wait that had not been cancelled would have landed by now, while the new take is still short
    // of opening.
    clock_.advanceSeconds(0.5);
    r.take.setFlags(true, false);
    clock_.advanceSeconds(0.65);
    EXPECT_EQ(r.take.stage(), Stage::live);
    EXPECT_FALSE(r.saw(Stage::landed));
  }
  { // idle stays idle without a take; a stopped task writes nothing more
    TakeRecorder r(clock_);
    r.take.setFlags(false, false);
    // Clearing the flags leads to pasted only when a take came before.
    EXPECT_EQ(r.take.stage(), Stage::idle);
    r.take.setFlags(true, false);
    r.take.stop();
    // Counted after the stop, so a change made by stopping itself is not held against it; the 3
    // seconds cover the time at which the notch would open.
    const auto changes = r.seen.size();
    clock_.advanceSeconds(3);
    EXPECT_EQ(r.seen.size(), changes);
  }
}

TEST_F(MockMacPlacement, WordsCameraAndDisplayText) {
  using G = PlacementSceneGeometry;
  struct WordsCase {
    Stage stage;
    double elapsed;
    bool reduceMotion;
    std::size_t shown;
  };
  // No words show at first, then more with time up to the sentence's 12, never beyond. Processing
  // and landed show all of them whatever the elapsed time, and so does reduced motion, even when
  // idle.
  for (const WordsCase& c : std::vector<WordsCase>{{Stage::idle, 5, false, 0},
                                                   {Stage::live, 0.3, false, 0},
                                                   {Stage::live, 1.0, false, 3},
                                                   {Stage::open, 2.5, false, 8},
                                                   {Stage::open, 10, false, 12},
                                                   {Stage::processing, 0, false, 12},
                                                   {Stage::landed, 0, false, 12},
                                                   {Stage::idle, 0, true, 12}})
    EXPECT_EQ(G::wordsShown(c.stage, c.elapsed, 12, c.reduceMotion), c.shown)
        << int(c.stage) << " " << c.elapsed;
  // Text of nothing but white space is replaced by the sample sentence, and other text is trimmed
  // at both ends. The sample has the 12 words that the counts here rely on.
  EXPECT_EQ(G::displayText(" \n\t "), G::sampleSentence);
  EXPECT_EQ(G::displayText("  Hi there \n"), "Hi there");
  EXPECT_EQ(wordEndIndices(G::displayText("")).ends.size(), 12u);

  const G notch{600, 400, DictationPlacement::notch}, pill{600, 400, DictationPlacement::pill};
  EXPECT_NEAR(notch.anchorY(), 0.01776, 1e-5);
  EXPECT_NEAR(pill.anchorY(), 0.90863, 1e-5);
  // The unit has a floor of 120, which keeps the zoom's divisor above zero even for an empty box;
  // a very narrow but tall box stays at the floor as well.
  EXPECT_GE((G{0, 0, DictationPlacement::notch}.unit()), 120);
  EXPECT_DOUBLE_EQ((G{0.5, 1e6, DictationPlacement::notch}.unit()), 120);
  // The zoom is limited to 1 to 1.9 for the notch and 1 to 1.7 for the pill. At the floor, a notch
  // box 100 wide gives 45 / 31.08, about 1.45, and a pill box 50 wide gives 10 / 9.21, about 1.09,
  // both inside the limits. A box 10 wide would come out below 1 and is held there.
  struct ZoomCase {
    double w, h;
    DictationPlacement placement;
    double scale;
  };
  // Width-bound boxes clamp; the 120-point floor on c leaves room below the clamp.
  for (const ZoomCase& c : std::vector<ZoomCase>{
           {600, 400, DictationPlacement::notch, 1.9},
           {100, 80, DictationPlacement::notch, 100 * 0.45 / (120.0 / 1512 * 391.584)},
           {10, 10, DictationPlacement::notch, 1},
           {600, 400, DictationPlacement::pill, 1.7},
           {50, 80, DictationPlacement::pill, 50 * 0.2 / (120.0 / 1512 * 116)},
           {10, 10, DictationPlacement::pill, 1}})
    EXPECT_NEAR((G{c.w, c.h, c.placement}.zoomScale()), c.scale, 1e-3) << c.w;
  // The notch moves up only, to 6 % of the height; the pill down only, to 82 %.
  EXPECT_NEAR(notch.zoomOffset(), std::min(0.0, 24 - notch.anchorYInBox()), 1e-9);
  EXPECT_LE(notch.zoomOffset(), 0);
  EXPECT_GE(pill.zoomOffset(), 0);
  EXPECT_NEAR(pill.anchorYInBox() + pill.zoomOffset(), std::max(328.0, pill.anchorYInBox()), 1e-9);
  // The camera is still zoomed at pasted and back out at landed; either of the two flags alone
  // keeps it out.
  EXPECT_TRUE(G::isZoomed(Stage::pasted, false, false));
  EXPECT_FALSE(G::isZoomed(Stage::landed, false, false));
  EXPECT_FALSE(G::isZoomed(Stage::live, true, false));
  EXPECT_FALSE(G::isZoomed(Stage::live, false, true));
}

TEST_F(MockMacPlacement, SceneFollowsTheSettingAndHoldsItsCamera) {
  // No placement is forced here, so the scene takes it from the settings, and the change below
  // must reach it without a call on the scene.
  DictationPlacementScene scene(0.5, false, false, "", false, std::nullopt, false, *settings_,
                                clock_, clock_);
  scene.resize(600, 1000); // tall: the pill is moved down
  EXPECT_EQ(scene.accessibleName(), "Preview: dictation shows at the top centre of the screen");
  settings_->set("dictationPlacement", std::string("pill"));
  EXPECT_EQ(scene.placement(), DictationPlacement::pill);
  EXPECT_EQ(scene.accessibleName(), "Preview: dictation shows in a pill at the bottom centre");
  scene.setFlags(true, false);
  // Long enough for a notch to have opened, so the stage shows that the pill stays live.
  clock_.advanceSeconds(3);
  EXPECT_EQ(scene.stage(), Stage::live);
  EXPECT_NEAR(scene.zoomScale(), 1.7, 1e-3);
  EXPECT_GT(scene.zoomOffset(), 0);

  // The setting still says pill at this point, so reaching the open stage proves that the forced
  // notch wins over it. This scene is live from its construction and needs no setFlags.
  DictationPlacementScene held(0.5, true, false, "", false, DictationPlacement::notch, true,
                               *settings_, clock_, clock_);
  held.resize(600, 400);
  clock_.advanceSeconds(2);
  EXPECT_EQ(held.stage(), Stage::open); // forced notch opens; the camera stays still
  EXPECT_DOUBLE_EQ(held.zoomScale(), 1);
  EXPECT_DOUBLE_EQ(held.zoomOffset(), 0);
  EXPECT_EQ(held.wordsShown(), 6u);

  // Set before the scene is built; the fixture puts the reader back afterwards. An idle scene then
  // shows all 12 words of the sample that stands in for the blank text.
  ReduceMotion::setReader([] { return true; });
  DictationPlacementScene still(0.5, false, false, "  ", false, std::nullopt, false, *settings_,
                                clock_, clock_);
  EXPECT_EQ(still.wordsShown(), 12u);
}

TEST_F(MockMacPlacement, AppWindowCaretAndTypedWords) {
  const WordEnds words = wordEndIndices("one two three");
  // The caret's blink is counted from this instant: shown at 400 ms, hidden at 600 ms.
  const WallTime ref = WallTime(std::chrono::seconds(978307200));
  EXPECT_TRUE(OnboardingAppWindow::blinkOn(ref + std::chrono::milliseconds(400)));
  EXPECT_FALSE(OnboardingAppWindow::blinkOn(ref + std::chrono::milliseconds(600)));
  // A moment in the hidden half of the blink, so a caret seen in the cases below is there for a
  // reason other than the blink.
  const WallTime off = ref + std::chrono::milliseconds(700);
  struct CaretCase {
    std::int64_t shown;
    bool sent, reduceMotion;
    std::string typed;
    bool caret;
  };
  // With words still to come the caret is solid, even in the hidden half. Once all three are typed
  // it blinks and is hidden here, unless motion is reduced, which keeps it shown. A sent text has
  // no caret. Counts outside the range are clamped: -3 types nothing and 9 types all three words.
  for (const CaretCase& c : std::vector<CaretCase>{{-3, false, false, "", false},
                                                   {1, false, false, "one", true},
                                                   {3, false, false, "one two three", false},
                                                   {9, false, true, "one two three", true},
                                                   {2, true, false, "one two", false}}) {
    const auto state =
        OnboardingAppWindow::screenState(words, c.shown, true, c.sent, c.reduceMotion, off);
    EXPECT_EQ(state.typed, c.typed) << c.shown;
    EXPECT_EQ(state.caretVisible, c.caret) << c.shown;
  }
}

// The demo loop's changes, with the time of each.
struct LoopRecorder {
  // Event times are relative to the recorder's creation, so the loop has to be started before the
  // clock moves on.
  LoopRecorder(ManualClock& clock, bool reduceMotion)
      : origin(clock.now()), loop(
                                 clock, clock, [reduceMotion] { return reduceMotion; },
                                 [this, &clock](const PlacementDemoLoop::State& s) {
                                   events.push_back({toSeconds(clock.now() - origin), s});
                                 }) {}
  struct Event {
    double at;
    PlacementDemoLoop::State state;
  };
  // Gives -1 when nothing matches, which lies outside the tolerance of every time expected below.
  double firstTime(const std::function<bool(const Event&)>& match, double after = 0) const {
    for (const auto& e : events)
      if (e.at >= after && match(e))
        return e.at;
    return -1;
  }
  TimePoint origin;
  PlacementDemoLoop loop;
  std::vector<Event> events;
};

TEST_F(MockMacPlacement, DemoLoopTimelineAndLevels) {
  for (bool reduceMotion : {false, true}) {
    LoopRecorder r(clock_, reduceMotion);
    r.loop.start();
    // One whole cycle of 7 s and the idle beginning of the next, which would go live only at about
    // 7.6 s.
    clock_.advanceSeconds(7.5);
    using E = LoopRecorder::Event;
    EXPECT_NEAR(r.firstTime([](const E& e) { return e.state.isLive; }), 0.6, 0.06);
    const double processing = r.firstTime([](const E& e) { return e.state.isProcessing; });
    EXPECT_NEAR(processing, 3.2, 0.06);
    // The search starts after processing began, because the idle and live events before it are not
    // processing either and would match first.
    EXPECT_NEAR(r.firstTime([](const E& e) { return !e.state.isProcessing; }, processing + 0.01),
                4.0, 0.06);
    EXPECT_NEAR(r.firstTime([](const E& e) { return e.state.cycle == 1; }), 7.0, 0.06);
    for (const auto& e : r.events) {
      // Reduced motion holds the level at 0.4 while live; otherwise it moves between 0.35 and
      // 0.65. Outside the live part it must be exactly 0.
      if (e.state.isLive && reduceMotion)
        EXPECT_DOUBLE_EQ(e.state.level, 0.4);
      else if (e.state.isLive) {
        EXPECT_GE(e.state.level, 0.35);
        EXPECT_LE(e.state.level, 0.65);
      } else
        EXPECT_DOUBLE_EQ(e.state.level, 0);
    }
    // Both runs share one clock, so this loop is ended before the next one starts.
    r.loop.stop();
  }
  // Stopped mid-live: nothing more runs.
  LoopRecorder r(clock_, false);
  r.loop.start();
  // Between going live at 0.6 s and processing at 3.2 s.
  clock_.advanceSeconds(1.5);
  r.loop.stop();
  const auto count = r.events.size();
  clock_.advanceSeconds(10);
  EXPECT_EQ(r.events.size(), count);
  // Stopping sends no closing state: the last one reported stays live.
  EXPECT_TRUE(r.events.back().state.isLive);
}

TEST_F(MockMacPlacement, DemoStageSwitchesPlacementWithoutRestartingAndStopsWhenHidden) {
  // The manual clock serves both as the time source and as the main executor, so advancing it also
  // runs the stage's scheduled steps.
  auto stage = std::make_unique<PlacementDemoStage>(*settings_, clock_, clock_);
  stage->resize(600, 400);
  stage->show();
  // Live since 0.6 s, so 1.4 s into the take, which is enough for the notch to be open.
  clock_.advanceSeconds(2);
  DictationPlacementScene* scene = stage->scene();
  EXPECT_EQ(scene->stage(), Stage::open);
  settings_->set("dictationPlacement", std::string("pill"));
  // The same scene object shows that the switch neither rebuilt it nor restarted the take; a new
  // scene comes only with a new cycle.
  EXPECT_EQ(stage->scene(), scene);
  EXPECT_EQ(scene->placement(), DictationPlacement::pill);
  EXPECT_TRUE(stage->state().isLive);
  clock_.advanceSeconds(5.2); // into the next cycle: a fresh scene from idle
  EXPECT_EQ(stage->state().cycle, 1);
  EXPECT_EQ(stage->scene()->stage(), Stage::idle);
  clock_.advanceSeconds(1);
  EXPECT_EQ(stage->scene()->stage(), Stage::live); // the pill stays live
  stage->hide();
  EXPECT_FALSE(stage->isRunning());
  // A copy, because state returns a reference into the loop and would otherwise be compared with
  // itself.
  const auto before = stage->state();
  clock_.advanceSeconds(10);
  EXPECT_EQ(stage->state().cycle, before.cycle);
  EXPECT_EQ(stage->state().isLive, before.isLive);
  // Destroys the stage while the clock lives on, so a step left on the clock would run against a
  // dead object in the advance that follows.
  stage.reset();
  clock_.advanceSeconds(10); // nothing of the discarded stage runs
}

TEST_F(MockMacPlacement, ContainerPlacementStepDrawsTheDemo) {
  ScriptedScreens screens;
  screens.setScreens({ScriptedScreens::make(0, 0, 1440, 900, 32, 1)});
  ScriptedAudioSystem audio;
  ScriptedAccessibility accessibility;
  ScriptedWorkspace workspace;
  // A clock of its own that is never advanced here, so moving clock_ does not run what is queued
  // on this one.
  ManualClock worker;
  const std::string sentence = PlacementSceneGeometry::sampleSentence;
  for (const char* placement : {"notch", "pill"}) {
    SCOPED_TRACE(placement);
    // Set before the view is built, so the step opens with this placement already chosen.
    settings_->set("dictationPlacement", std::string(placement));
    OnboardingContainerView::Environment env{*settings_,    screens,   audio,
                                             accessibility, workspace, clock_,
                                             clock_,        worker,    [] { return true; }};
    OnboardingContainerView view(env, nullptr, [] {}, false, {});
    view.resize(1000, 700);
    view.show();
    clock_.runPending();
    view.continueButton()->click();
    QApplication::processEvents();
    auto* stage = view.findChild<PlacementDemoStage*>();
    ASSERT_TRUE(stage);
    clock_.advanceSeconds(0.5); // the step's fade
    // Time since the step was entered. The clock is moved by differences: 1.0 s to reach 1.5, then
    // 3.0 s to reach 4.5.
    double at = 0.5;
    QStringList drawn; // over both pictures: zoomed on the notch, the menu's left end is out
    // By the loop's timeline the first shot falls in the live part, from 0.6 to 3.2 s, and the
    // second after the result has landed at 4.0 s but before the next cycle at 7.0 s.
    for (double shot : {1.5, 4.5}) {
      clock_.advanceSeconds(shot - at);
      at = shot;
      QApplication::processEvents();
      // A settled fade lets go of its widget at its next frame, a real 16 ms timer: until then
      // the stage is drawn as a picture, without its texts, under the last step's picture.
      QElapsedTimer waited;
      // Measured in real time, as the manual clock does not drive that timer. The limit of 30 s
      // turns a fade that never ends into a failed assertion instead of a hang.
      waited.start();
      while (!view.findChildren<OnboardingTransitionEffect*>().isEmpty() &&
             waited.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
      ASSERT_TRUE(view.findChildren<OnboardingTransitionEffect*>().isEmpty()) << shot;
      const QImage image = view.grab().toImage();
      // The shot's time goes into the name in tenths of a second, as in notch-15.png and
      // pill-45.png.
      const auto name = orv::testing::pictureFolder("mock-mac-placement") /
                        (std::string(placement) + "-" + std::to_string(int(shot * 10)) + ".png");
      ASSERT_TRUE(image.save(QString::fromStdString(name.string())));
      const QImage stageImage = stage->grab().toImage();
      // Every seventh pixel in both directions is enough to tell a drawn scene from a blank one,
      // which would have only a few colours.
      std::set<QRgb> colours;
      for (int y = 0; y < stageImage.height(); y += 7)
        for (int x = 0; x < stageImage.width(); x += 7)
          colours.insert(stageImage.pixel(x, y));
      EXPECT_GT(colours.size(), 20u) << "blank at " << shot;

      // The view is painted a second time because a grabbed image holds only pixels; the recording
      // device keeps the texts themselves.
      testing::RecordingPaintDevice device(view.width(), view.height());
      view.render(&device);
      drawn += device.visibleTexts();
      if (shot > 4) {
        // A wrapped sentence can arrive as several texts, so they are joined with spaces and runs
        // of white space are collapsed before searching.
        const QString all = device.visibleTexts().join(" ").simplified();
        EXPECT_TRUE(all.contains(QString::fromStdString(sentence))) << all.toStdString();
      }
    }
    // The list is matched by whole entries, so each of these must have been drawn as one text of
    // exactly this content.
    for (const char* text : {"WhatsApp", "File", "Wed 1 Oct  9:41 am", "Top centre", "Centre pill"})
      EXPECT_TRUE(drawn.contains(text)) << text;
  }
}

} // namespace
} // namespace orv
