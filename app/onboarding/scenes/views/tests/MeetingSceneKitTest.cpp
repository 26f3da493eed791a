// The meeting steps' scene kit: the looping stage's clock on the manual clock, its layers, the
// mode toggle, the scene pieces, the demo note and scaled windows, and the recording story drawn
// on a stage, with pictures under a private X server (kept in the test pictures' folder in
// "meeting-scenes").
#include <gtest/gtest.h>

#include "app/design/AppColor.h"
#include "app/onboarding/flow/views/FrameTicker.h"
#include "app/onboarding/flow/views/testing/PinnedFonts.h"
#include "app/onboarding/flow/views/testing/RecordingPaintDevice.h"
#include "app/onboarding/scenes/views/OnbCursor.h"
#include "app/onboarding/scenes/views/OnbDropCard.h"
#include "app/onboarding/scenes/views/OnbIslandText.h"
#include "app/onboarding/scenes/views/OnbLevelBars.h"
#include "app/onboarding/scenes/views/OnbMeetCallWindow.h"
#include "app/onboarding/scenes/views/OnbMtgColors.h"
#include "app/onboarding/scenes/views/OnbMtgLayer.h"
#include "app/onboarding/scenes/views/OnbMtgMeetingContent.h"
#include "app/onboarding/scenes/views/OnbMtgStage.h"
#include "app/onboarding/scenes/views/OnbNoteWindow.h"
#include "app/onboarding/scenes/views/OnbPillButton.h"
#include "app/onboarding/scenes/views/OnbScaledWindow.h"
#include "app/onboarding/scenes/views/OnbSpinner.h"
#include "app/onboarding/scenes/views/OnbWindowChrome.h"
#include "app/onboarding/scenes/views/OnboardingMeetingModeToggle.h"
#include "app/testkit/XvfbSession.h"
#include "base/ManualClock.h"
#include "base/tests/PictureFolder.h"
#include "platform/screens/ReduceMotion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <filesystem>
#include <memory>
#include <set>
#include <vector>

namespace orv {
namespace {

using testing::RecordingPaintDevice;

// Checks the kit mainly by painting into a RecordingPaintDevice and comparing the recorded shapes
// and texts with the design's numbers; the last test also saves real images. storyContent() makes
// the callback through which a stage asks for one layer at one scene time, and both layerTexts()
// and the stages under test draw through it. Stages take their time from the fixture's manual
// clock, so scene time moves only when a test moves it. The reduce motion reader is shared by the
// whole process and is reset around each test. Colours match within 0.005 a channel, just over one
// step of 255.
bool sameColour(const QColor& a, const QColor& b) {
  return std::abs(a.redF() - b.redF()) < 0.005 && std::abs(a.greenF() - b.greenF()) < 0.005 &&
         std::abs(a.blueF() - b.blueF()) < 0.005 && std::abs(a.alphaF() - b.alphaF()) < 0.005;
}

// The first recorded shape filled with `colour` (any alpha when `anyAlpha`).
const RecordingPaintDevice::Shape* filled(const RecordingPaintDevice& device,
                                          const QColor& colour) {
  // Returns the first match in recorded order, alpha included in the comparison. The pointer leads
  // into the device's own list, so use it before the device is cleared or destroyed.
  for (const auto& s : device.shapes())
    if (s.fill.isValid() && sameColour(s.fill, colour))
      return &s;
  // Null means no such fill was recorded; callers check for it before dereferencing.
  return nullptr;
}

// The callback keeps the clock as a bare pointer, so the clock must outlive any stage that holds
// the callback. Null is the default and leaves the content without a clock.
OnbMtgStage::Content storyContent(OnboardingMeetingMode mode, const Clock* clock = nullptr) {
  return [mode, clock](double t, OnbMtgPart part) {
    // A fresh content object for each call: nothing carries over from one frame or layer to the
    // next, and the picture depends on t, mode, part and clock.
    OnbMtgMeetingContent content{t, mode, part};
    content.clock = clock;
    return content.drawing();
  };
}

// The texts of the four layers at scene time t, the island settled.
QStringList layerTexts(OnboardingMeetingMode mode, double t) {
  // The layer is 760 × 493.24, so the height is rounded up to 494 to hold all of it.
  RecordingPaintDevice device(760, 494);
  QPainter p(&device);
  // The static paint path needs neither a stage nor a clock, so any t can be looked at directly,
  // without playing up to it.
  OnbMtgStage::paintLayers(p, t, storyContent(mode));
  p.end();
  return device.visibleTexts();
}

class MeetingSceneKit : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    testing::XvfbSession::ensure();
    testing::pinDejaVuFonts();
  }
  MeetingSceneKit() {
    // Replaces whatever the desktop says, so the machine's own setting can't decide the result.
    ReduceMotion::setReader([] { return false; });
  }
  ~MeetingSceneKit() override {
    // Two tests switch reduce motion on. Resetting it here also covers a test that leaves early
    // through a failed ASSERT.
    ReduceMotion::setReader([] { return false; });
  }

  // Moves the clock to `seconds` after `start` a frame at a time, drawing each frame as the
  // frame timer would (so the island's own animations run as on screen).
  void playTo(OnbMtgStage& stage, TimePoint start, double seconds) {
    const TimePoint end = start + orv::seconds(seconds);
    // The pixels are never looked at; painting matters only for what it does to the stage's state,
    // so a tiny image will do.
    QImage frame(64, 48, QImage::Format_ARGB32_Premultiplied);
    while (clock_.now() < end) {
      // The last step is cut short so the clock lands exactly on `end`. For 2 s, sixty steps of
      // 33,333,333 ns leave 20 ns, which a sixty-first step covers. The clock moves before each
      // painting, so the final frame is drawn at `end` itself. With `end` already passed, nothing
      // is drawn.
      clock_.advance(std::min<Duration>(orv::seconds(1.0 / 30), end - clock_.now()));
      QPainter p(&frame);
      stage.paintScene(p, QSizeF(frame.size()));
    }
  }
  static QStringList drawn(OnbMtgStage& stage) {
    // Paints through the stage's own paintScene() at its present size, so unlike layerTexts() the
    // result also holds what the stage adds, such as the app name.
    RecordingPaintDevice device(stage.width(), stage.height());
    QPainter p(&device);
    stage.paintScene(p, QSizeF(stage.size()));
    p.end();
    return device.visibleTexts();
  }

  // Made anew with the fixture, so no time carries over from one test to the next. Within a test,
  // all its stages share it.
  ManualClock clock_;
};

TEST_F(MeetingSceneKit, StageClockWrapsAtTheLoopAndStartsOnce) {
  // Logs each request the stage makes for content, to check later which layers it asks for and
  // when.
  std::vector<std::pair<double, OnbMtgPart>> asked;
  OnbMtgStage stage(
      9, 6, [](double t) { return t < 4 ? QStringLiteral("Files") : QStringLiteral("Mail"); },
      [&](double t, OnbMtgPart part) {
        asked.emplace_back(t, part);
        return OnbMtgDrawing::nothing();
      },
      clock_);
  EXPECT_FALSE(stage.start().has_value());
  EXPECT_TRUE(stage.testAttribute(Qt::WA_TransparentForMouseEvents));
  clock_.advanceSeconds(100); // before it is shown nothing runs
  stage.resize(560, 400);
  stage.show();
  ASSERT_TRUE(stage.start().has_value());
  const TimePoint start = *stage.start();
  // The 100 s that passed before showing don't count: the start is the moment of show().
  EXPECT_EQ(start, clock_.now());
  EXPECT_EQ(stage.sceneTime(), 0);

  // `since` is the time from the start, `t` the expected place in the 9 s loop. For example 31.5 s
  // is three loops of 9 and 4.5 more. One nanosecond before the end still belongs to the first
  // loop, while 9 s exactly is 0 again.
  struct Case {
    Duration since;
    double t;
  };
  const std::vector<Case> cases = {
      {orv::seconds(2.5), 2.5}, {orv::seconds(9) - Duration(1), 9 - 1e-9},
      {orv::seconds(9), 0},     {orv::seconds(9.25), 0.25},
      {orv::seconds(18), 0},    {orv::seconds(31.5), 4.5},
  };
  for (const Case& c : cases) {
    // Advances by the difference to the target, so each case is measured from the start and not
    // from the case before.
    clock_.advance(start + c.since - clock_.now());
    // The tolerance is far below a nanosecond, so the case one nanosecond before the wrap can't
    // pass as 9.
    EXPECT_NEAR(stage.sceneTime(), c.t, 1e-12) << toSeconds(c.since);
    EXPECT_LT(stage.sceneTime(), 9);
  }
  EXPECT_EQ(OnbMtgStage::sceneTime(9, 9), 0);
  // A time before the start wraps upwards to 8 instead of staying negative, which keeps t within 0
  // up to, not including, 9.
  EXPECT_EQ(OnbMtgStage::sceneTime(-1, 9), 8);

  // Each frame asks for the four layers at one t.
  clock_.advance(start + orv::seconds(13) - clock_.now());
  // Drops requests from any earlier painting, so the count below belongs to one frame.
  asked.clear();
  EXPECT_TRUE(drawn(stage).contains(QStringLiteral("Mail")));
  ASSERT_EQ(asked.size(), 4u);
  const std::vector<OnbMtgPart> order = {OnbMtgPart::windows, OnbMtgPart::cards, OnbMtgPart::island,
                                         OnbMtgPart::cursor};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(asked[i].second, order[i]);
    EXPECT_NEAR(asked[i].first, 4, 1e-9);
  }

  // Hidden and shown again, it keeps its start.
  stage.hide();
  // Time goes on while the stage is hidden: 13 + 2 = 15 s since the start. Were the start taken
  // anew on show(), the scene would begin again at 0.
  clock_.advanceSeconds(2);
  stage.show();
  EXPECT_EQ(*stage.start(), start);

  // The frame timer ticks it while motion is allowed, not under reduce motion, where t is the
  // still time exactly; switched back, the clock goes on from the same start.
  EXPECT_GE(FrameTicker::shared().tick(), 1);
  ReduceMotion::setReader([] { return true; });
  EXPECT_EQ(FrameTicker::shared().tick(), 0);
  EXPECT_EQ(stage.sceneTime(), 6);
  EXPECT_EQ(stage.appName(), "Mail");
  ReduceMotion::setReader([] { return false; });
  // 15 − 9 = 6, the same as the still time, so the name stays "Mail" on both sides of the switch.
  EXPECT_NEAR(stage.sceneTime(), 6, 1e-9); // 15 s since the start
  EXPECT_EQ(stage.appName(), "Mail");
}

TEST_F(MeetingSceneKit, LayerScalesTheDesignSpaceOntoTheCanvas) {
  EXPECT_NEAR(OnbMtgLayer::size().width(), 760, 1e-9);
  EXPECT_NEAR(OnbMtgLayer::size().height(), 493.24, 1e-9);
  // Larger than the layer on both sides, so the recorded bounds show the layer's own size and not
  // the device's.
  RecordingPaintDevice device(800, 520);
  QPainter p(&device);
  OnbMtgLayer{[](QPainter& q, const QRectF& frame) {
    // The callback draws in the design's 520 × 337.48 whatever the canvas. The scale is 760 / 520,
    // about 1.4615, which turns 337.48 into 493.24 and x = 260 into 380. If the callback never
    // ran, the shape count below would catch it.
    EXPECT_EQ(frame, QRectF(0, 0, 520, 337.48));
    q.fillRect(frame, Qt::red);
    q.fillRect(QRectF(260, 0, 10, 10), Qt::blue);
  }}.paint(p);
  p.end();
  ASSERT_EQ(device.shapes().size(), 2u);
  const QRectF all = device.shapes()[0].bounds;
  EXPECT_NEAR(all.left(), 0, 1e-6);
  EXPECT_NEAR(all.top(), 0, 1e-6);
  EXPECT_NEAR(all.width(), 760, 1e-6);
  EXPECT_NEAR(all.height(), 493.24, 1e-6);
  // The design's centre lands on the notch's x.
  EXPECT_NEAR(device.shapes()[1].bounds.left(), 380, 1e-6);
}

TEST_F(MeetingSceneKit, ToggleShowsTheBoundModeAndSetsItOnTap) {
  OnboardingMeetingMode mode = OnboardingMeetingMode::inRoom;
  Signal<> changed;
  // The binding refers to the local `mode` and `changed`. Both are declared before the toggle, so
  // they are destroyed after it.
  OnboardingMeetingModeToggle toggle(Binding<OnboardingMeetingMode>::to(mode, &changed));
  toggle.show();
  EXPECT_EQ(toggle.height(), 34);
  QAbstractButton* call = toggle.segment(OnboardingMeetingMode::call);
  QAbstractButton* room = toggle.segment(OnboardingMeetingMode::inRoom);
  ASSERT_TRUE(call && room);
  EXPECT_EQ(call->text(), "Meet or Zoom");
  EXPECT_EQ(room->text(), "In the room");
  EXPECT_LT(call->x(), room->x());
  EXPECT_EQ(call->height(), 28);
  // (34 − 28) / 2 leaves 3 above and below the segment.
  EXPECT_EQ(call->y(), 3);
  EXPECT_FALSE(call->isChecked());
  EXPECT_TRUE(room->isChecked());

  // Renders the toggle as it stands now into a new device. The device is handed back whole because
  // the text and shape pointers taken from it are valid only while it lives, so callers hold it in
  // a variable.
  const auto look = [&] {
    auto device = std::make_unique<RecordingPaintDevice>(toggle.width(), toggle.height());
    toggle.render(device.get());
    return device;
  };
  {
    const auto shown = look();
    const RecordingPaintDevice& device = *shown;
    const auto* selected = device.findText("In the room");
    const auto* other = device.findText("Meet or Zoom");
    ASSERT_TRUE(selected && other);
    EXPECT_TRUE(sameColour(selected->color, Qt::black));
    EXPECT_TRUE(sameColour(other->color, OnbMtgColors::theme(AppColor::textSecondary)));
    const auto* pill = filled(device, OnbMtgColors::theme(AppColor::accent));
    ASSERT_TRUE(pill);
    // Finding the accent colour is not enough: the pill must lie under the selected label and not
    // under the other one.
    EXPECT_TRUE(pill->bounds.contains(selected->box.center()));
    EXPECT_FALSE(pill->bounds.contains(other->box.center()));
    // The well behind both pills.
    EXPECT_TRUE(filled(device, OnbMtgColors::theme(AppColor::surfaceTertiary)));
  }

  call->click();
  EXPECT_EQ(mode, OnboardingMeetingMode::call);
  EXPECT_TRUE(call->isChecked());
  EXPECT_FALSE(room->isChecked());
  call->click(); // tapping the selected pill keeps it
  EXPECT_EQ(mode, OnboardingMeetingMode::call);
  // A change made elsewhere shows.
  mode = OnboardingMeetingMode::inRoom;
  // Writing the variable tells the toggle nothing by itself; the signal is what makes it read the
  // mode again.
  changed.notify();
  EXPECT_TRUE(room->isChecked());
  {
    const auto shown = look();
    EXPECT_TRUE(sameColour(shown->findText("In the room")->color, Qt::black));
  }
}

TEST_F(MeetingSceneKit, LevelBarsSpinnerAndIslandText) {
  // At t = 6 the level is silent: five bars at 18 % of 13 points, the red dot still there.
  EXPECT_EQ(OnbLevelBars::level(6), 0);
  RecordingPaintDevice device(100, 40);
  {
    QPainter p(&device);
    OnbLevelBars{6}.paint(p, QPointF(10, 10));
  }
  // Shape 0 is the dot and shapes 1 to 5 are the bars, in painting order; the indexes below rely
  // on this.
  ASSERT_EQ(device.shapes().size(), 6u);
  EXPECT_TRUE(sameColour(device.shapes()[0].fill, OnbMtgColors::hex("#EF4444")));
  EXPECT_NEAR(device.shapes()[0].bounds.width(), 6, 1e-6);
  for (std::size_t i = 1; i < 6; ++i) {
    EXPECT_NEAR(device.shapes()[i].bounds.height(), 2.34, 1e-6) << i;
    EXPECT_NEAR(device.shapes()[i].bounds.width(), 2.5, 1e-6) << i;
    // 10 + 13 / 2 = 16.5: a short bar sits on the middle line of the 13 point height instead of
    // standing on its foot.
    EXPECT_NEAR(device.shapes()[i].bounds.center().y(), 16.5, 1e-6) << i;
  }
  // Never above 0.85, so the cap never applies; and loud somewhere.
  double highest = 0;
  // Samples 30 s in steps of 5 ms for all five bars. The upper bound alone would pass with bars
  // that never move, hence the second check that some value goes above 0.6.
  for (double t = 0; t < 30; t += 0.005)
    for (int i = 0; i < 5; ++i)
      highest = std::max(highest, OnbLevelBars::heightFactor(i, t));
  EXPECT_LE(highest, 0.85);
  EXPECT_GT(highest, 0.6);

  // One turn takes 0.8 s, so 0.2 s is 0.2 / 0.8 × 360 = 90 degrees. The angle isn't wrapped: 1.6 s
  // gives 720.
  struct Turn {
    double t, degrees;
  };
  for (const Turn& c : std::vector<Turn>{{0, 0}, {0.2, 90}, {0.8, 360}, {1.6, 720}})
    EXPECT_NEAR((OnbSpinner{c.t, 12}.rotation()), c.degrees, 1e-9) << c.t;
  const auto arcBounds = [](double t) {
    RecordingPaintDevice d(40, 40);
    QPainter p(&d);
    OnbSpinner{t, 12}.paint(p, QPointF(10, 10));
    p.end();
    // The arc is the last shape painted, so this holds even if something is drawn beneath it.
    return d.shapes().back().bounds;
  };
  // A full turn must give the same bounds as no turn, and a quarter turn must not. Together they
  // show that paint() really uses the rotation.
  const QRectF still = arcBounds(0), turned = arcBounds(0.8), quarter = arcBounds(0.2);
  EXPECT_NEAR(still.left(), turned.left(), 1e-6);
  EXPECT_NEAR(still.top(), turned.top(), 1e-6);
  EXPECT_NEAR(still.width(), turned.width(), 1e-6);
  EXPECT_GT(std::abs(quarter.top() - still.top()) + std::abs(quarter.left() - still.left()), 1);

  // The island's text keeps its full width: a monospaced timer is as wide as its digits.
  const OnbIslandText timer{QStringLiteral("00:00"), true};
  // Accepts either the request or the font actually found, as a fixed width face can be picked
  // without the flag being set on the request.
  EXPECT_TRUE(timer.font().fixedPitch() || QFontInfo(timer.font()).fixedPitch());
  EXPECT_GT((OnbIslandText{QStringLiteral("A long wing text"), false}.size().width()), 60);
}

TEST_F(MeetingSceneKit, DropCardPillButtonChromeAndCursor) {
  // A drop card half shown: 96 % from its top centre at half opacity; unshown, it draws nothing
  // but keeps its size.
  RecordingPaintDevice device(400, 200);
  {
    QPainter p(&device);
    // Drawn from x = 30 the card's centre is 30 + 170 = 200. Shrunk to 326.4 × 107.52 it must keep
    // that centre and its top at 0, so it grows down from the top edge.
    OnbDropCard{340, 112, 0.5, {}}.paint(p, QPointF(30, 0));
  }
  ASSERT_EQ(device.shapes().size(), 1u);
  const auto& card = device.shapes()[0];
  EXPECT_NEAR(card.bounds.width(), 340 * 0.96, 1e-6);
  EXPECT_NEAR(card.bounds.height(), 112 * 0.96, 1e-6);
  EXPECT_NEAR(card.bounds.top(), 0, 1e-6);
  EXPECT_NEAR(card.bounds.center().x(), 200, 1e-6);
  EXPECT_NEAR(card.opacity, 0.5, 1e-6);
  EXPECT_TRUE(sameColour(card.fill, Qt::black));
  const OnbDropCard hidden{340, 112, 0, {}};
  EXPECT_EQ(hidden.size(), QSizeF(340, 112));
  // 16 on each side leaves 340 − 32 = 308 across; 28 above and 12 below leave 112 − 40 = 72 down.
  EXPECT_EQ(hidden.contentRect(QPointF(0, 0)), QRectF(16, 28, 308, 72));
  // The device keeps adding to its lists, so it is cleared before each new piece; otherwise the
  // empty checks and index 0 would see older shapes.
  device.clear();
  {
    QPainter p(&device);
    hidden.paint(p, QPointF(0, 0));
  }
  EXPECT_TRUE(device.shapes().empty());

  // A plain pill pressed: white text on white 8 %, 94 % of its size about its centre.
  const OnbPillButton plain{QStringLiteral("Not now"), false, true};
  EXPECT_TRUE(sameColour(plain.textColor(), Qt::white));
  EXPECT_TRUE(sameColour(plain.fillColor(), OnbMtgColors::white(0.08)));
  EXPECT_TRUE(sameColour(plain.borderColor(), OnbMtgColors::white(0.14)));
  device.clear();
  {
    QPainter p(&device);
    plain.paint(p, QPointF(20, 20));
  }
  ASSERT_FALSE(device.shapes().empty());
  const QRectF face = device.shapes()[0].bounds;
  // 23 × 0.94 = 21.62, still centred on 20 + 11.5 = 31.5, so pressing doesn't shift the pill.
  EXPECT_NEAR(face.height(), 23 * 0.94, 1e-6);
  EXPECT_NEAR(face.width(), plain.size().width() * 0.94, 1e-6);
  EXPECT_NEAR(face.center().y(), 20 + 11.5, 1e-6);
  ASSERT_TRUE(device.findText("Not now"));
  EXPECT_TRUE(sameColour(device.findText("Not now")->color, Qt::white));
  const OnbPillButton primary{QStringLiteral("Start recording"), true, false};
  // At rest the primary pill is filled with the accent at 18 % and its text has the accent at full
  // strength.
  QColor faint = OnbMtgColors::theme(AppColor::accent);
  faint.setAlphaF(0.18f);
  EXPECT_TRUE(sameColour(primary.fillColor(), faint));
  EXPECT_TRUE(sameColour(primary.textColor(), OnbMtgColors::theme(AppColor::accent)));
  EXPECT_EQ(primary.scale(), 1.0);

  // A window without a title keeps its 22-point bar and three lights, and draws no text.
  const QRectF window(10, 10, 300, 200);
  EXPECT_EQ(OnbWindowChrome::barRect(window).height(), 22);
  // The bar takes 22 from the top: y goes from 10 to 32 and the height from 200 to 178.
  EXPECT_EQ(OnbWindowChrome::contentRect(window), QRectF(10, 32, 300, 178));
  device.clear();
  QRectF body;
  {
    QPainter p(&device);
    // The content callback only notes the rectangle it is given, which must equal contentRect()
    // above.
    OnbWindowChrome{QString(), OnbMtgColors::hex("#17171b"), OnbMtgColors::hex("#232328"),
                    [&](QPainter&, const QRectF& r) { body = r; }}
        .paint(p, window);
  }
  EXPECT_EQ(body, QRectF(10, 32, 300, 178));
  EXPECT_TRUE(device.texts().empty());
  int lights = 0;
  for (const char* hex : {"#FF5F57", "#FEBC2E", "#28C840"})
    if (const auto* light = filled(device, OnbMtgColors::hex(hex))) {
      ++lights;
      EXPECT_NEAR(light->bounds.width(), 7, 1e-6);
      // The middle of the bar: 10 + 22 / 2 = 21.
      EXPECT_NEAR(light->bounds.center().y(), 21, 1e-6);
    }
  EXPECT_EQ(lights, 3);
  const auto* bar = filled(device, OnbMtgColors::hex("#232328"));
  ASSERT_TRUE(bar);
  EXPECT_NEAR(bar->bounds.height(), 22, 1e-6);

  // The pointer: its tip on its point; invisible it draws nothing yet keeps the whole layer.
  EXPECT_EQ(OnbCursor::size(), QSizeF(520, 337.48));
  device.clear();
  {
    QPainter p(&device);
    OnbCursor{QPointF(362, 90), 0}.paint(p);
  }
  EXPECT_TRUE(device.shapes().empty());
  {
    QPainter p(&device);
    OnbCursor{QPointF(362, 90), 1}.paint(p);
  }
  ASSERT_FALSE(device.shapes().empty());
  // The last shape painted is taken as the arrow. Half a point of slack is allowed for its tip,
  // and the height limit shows it is drawn small within a layer of 520 × 337.48.
  const QRectF arrow = device.shapes().back().bounds;
  EXPECT_NEAR(arrow.left(), 362, 0.5);
  EXPECT_NEAR(arrow.top(), 90, 0.5);
  EXPECT_LT(arrow.height(), 16);
}

TEST_F(MeetingSceneKit, ScaledWindowAndNoteWindow) {
  QRectF laidOut;
  // Keeps the rectangle the window hands over and fills it, so one painting shows both the size
  // before scaling and the size on the device.
  const auto record = [&](QPainter& p, const QRectF& r) {
    laidOut = r;
    p.fillRect(r, Qt::white);
  };
  // The scale is fitWidth / width and applies to the height too: 420 / 640 = 0.65625 and 430 ×
  // 0.65625 = 282.1875. The last case shows that a wider fit enlarges: 960 / 640 = 1.5.
  struct Case {
    double width, height, fitWidth, scale, frameHeight;
  };
  for (const Case& c : std::vector<Case>{{640, 430, 420, 0.65625, 282.1875},
                                         {640, 430, 640, 1, 430},
                                         {1200, 792, 430, 430.0 / 1200, 283.8},
                                         {640, 430, 960, 1.5, 645}}) {
    const OnbScaledWindow window{c.width, c.height, c.fitWidth, record};
    EXPECT_NEAR(window.scale(), c.scale, 1e-12);
    EXPECT_NEAR(window.size().width(), c.fitWidth, 1e-9);
    EXPECT_NEAR(window.size().height(), c.frameHeight, 1e-9);
    RecordingPaintDevice device(1000, 700);
    {
      QPainter p(&device);
      window.paint(p, QPointF(5, 7));
    }
    // The content always gets the design size from (0, 0). Position and scale lie in the painter
    // alone, so text wraps the same at each fit width.
    EXPECT_EQ(laidOut, QRectF(0, 0, c.width, c.height)) << "laid out at the design size";
    ASSERT_EQ(device.shapes().size(), 1u);
    EXPECT_NEAR(device.shapes()[0].bounds.width(), c.fitWidth, 1e-6);
    EXPECT_NEAR(device.shapes()[0].bounds.height(), c.frameHeight, 1e-6);
    EXPECT_NEAR(device.shapes()[0].bounds.left(), 5, 1e-6);
  }
  // Agrees with the third case: 792 × 430 / 1200 = 283.8.
  EXPECT_NEAR(OnbMeetCallWindow::size().height(), 283.8, 1e-9);

  // Paints one note at the asked width, 430 tall, on a larger device. The device lives on the
  // heap, so it is still there when the painter ends, after the return value has been made.
  const auto note = [](bool copied, double width = 640, bool dark = true) {
    auto device = std::make_unique<RecordingPaintDevice>(700, 500);
    QPainter p(device.get());
    OnbNoteWindow{copied, dark}.paint(p, QRectF(0, 0, width, 430));
    return device;
  };
  const QColor lime = OnbMtgColors::theme(AppColor::accent);
  const QColor subtle = OnbMtgColors::theme(AppColor::surfaceSecondary);
  // Looks for the pill behind a text: the last filled shape around the text's centre that is at
  // most 23 high. The limit leaves out taller backgrounds, and the last one wins because later
  // shapes lie on top. Null when there is none.
  const auto pillUnder = [](const RecordingPaintDevice& d, const RecordingPaintDevice::Text& t) {
    const RecordingPaintDevice::Shape* last = nullptr;
    for (const auto& s : d.shapes())
      if (s.fill.isValid() && s.bounds.contains(t.box.center()) && s.bounds.height() <= 23)
        last = &s;
    return last;
  };
  {
    const auto d = note(false);
    std::vector<const RecordingPaintDevice::Text*> copies;
    for (const auto& t : d->texts())
      if (t.text == "Copy")
        copies.push_back(&t);
    // Two prompts, each with its own pill.
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_FALSE(d->drew("Copied"));
    for (const auto* t : copies) {
      EXPECT_TRUE(sameColour(t->color, OnbMtgColors::theme(AppColor::textSecondary)));
      ASSERT_TRUE(pillUnder(*d, *t));
      EXPECT_TRUE(sameColour(pillUnder(*d, *t)->fill, subtle));
    }
    const QStringList texts = d->visibleTexts();
    for (const char* text :
         {"Site walkthrough, 14 Rata Street", "Notes", "Actions", "Prompts for Claude",
          "Tell the plumber the pour is Thursday", "You, today", "Send Aroha the revised quote",
          "You, by Friday", "Book the concrete truck", "Aroha, before Thursday", "Google Meet",
          "Today, 9:53 am", "12 min", "1,840 words", "Draft a text to the plumber about Thursday",
          "Turn these actions into a checklist for the week"})
      EXPECT_TRUE(texts.contains(text)) << text;
    // Three dots stand between the four details: the app, the time, the length and the word count.
    EXPECT_EQ(texts.count(QString(QChar(0x00B7))), 3);
    // The summary may be recorded in several pieces where it wraps, so the pieces are joined
    // before searching.
    EXPECT_TRUE(texts.join(" ").contains("The slab pour has moved to Thursday."));
  }
  {
    const auto d = note(true);
    const auto* copied = d->findText("Copied");
    ASSERT_TRUE(copied);
    EXPECT_TRUE(sameColour(copied->color, Qt::black));
    ASSERT_TRUE(pillUnder(*d, *copied));
    EXPECT_TRUE(sameColour(pillUnder(*d, *copied)->fill, lime));
    const auto* copy = d->findText("Copy");
    ASSERT_TRUE(copy) << "the second prompt keeps its pill";
    // Further down than "Copied", so this is the second prompt's pill: copying one prompt leaves
    // the other alone.
    EXPECT_GT(copy->box.top(), copied->box.top());
    EXPECT_TRUE(sameColour(pillUnder(*d, *copy)->fill, subtle));
  }
  {
    // Narrow: the long prompt is cut to one line, the summary wraps over more lines.
    const auto wide = note(false, 640);
    const auto narrow = note(false, 330);
    // Counts lines by the distinct tops of the 14 pixel texts of normal weight, leaving out the
    // three actions. Pieces on one line share a top, rounded to whole pixels, and so count once.
    const auto lines = [](const RecordingPaintDevice& d) {
      std::set<double> tops;
      for (const auto& t : d.texts())
        if (t.font.pixelSize() == 14 && t.font.weight() == QFont::Normal &&
            !t.text.startsWith("Tell") && !t.text.startsWith("Send") && !t.text.startsWith("Book"))
          tops.insert(std::round(t.box.top()));
      return tops.size();
    };
    EXPECT_GT(lines(*narrow), lines(*wide));
    // The full text must be gone and a piece ending in an ellipsis (U+2026) must stand in its
    // place, which tells cutting apart from wrapping or dropping the line.
    EXPECT_FALSE(narrow->drew("Turn these actions into a checklist for the week"));
    bool cut = false;
    for (const auto& t : narrow->texts())
      cut = cut || (t.text.startsWith("Turn these") && t.text.endsWith(QChar(0x2026)));
    EXPECT_TRUE(cut);
  }
  {
    // In the light appearance the palette's light values; the black "Copied" stays black.
    const auto d = note(true, 640, false);
    // The `false` asks the theme for its light values, so a note that ignored its own `dark` flag
    // would fail here.
    EXPECT_TRUE(filled(*d, OnbMtgColors::theme(AppColor::accent, false)));
    EXPECT_TRUE(sameColour(d->findText("Copied")->color, Qt::black));
    EXPECT_TRUE(sameColour(d->findText("Site walkthrough, 14 Rata Street")->color,
                           OnbMtgColors::theme(AppColor::textPrimary, false)));
  }
}

TEST_F(MeetingSceneKit, RecordingStoriesLayerByLayer) {
  const auto call = OnboardingMeetingMode::call;
  const auto room = OnboardingMeetingMode::inRoom;
  // `shown` must be among the texts at time t and `hidden` must not. Whole texts are compared, so
  // "Record?" doesn't match "Record this meeting?".
  struct Case {
    OnboardingMeetingMode mode;
    double t;
    std::vector<const char*> shown, hidden;
  };
  // The timer shows whole seconds, cut down. The room records from 1.7, so 8.75 − 1.7 = 7.05 reads
  // 00:07. The rows at 1.6999 and 1.7 stand on either side of that start.
  const std::vector<Case> cases = {
      {call, 0.2, {}, {"Record?", "Record this meeting?", "00:00"}},
      {call, 0.5, {"Record?"}, {"Record this meeting?", "00:00"}},
      {call, 0.9, {"Record?"}, {"Record this meeting?"}},
      {call,
       2.0,
       {"Record?", "Record this meeting?", "Site walkthrough, 14 Rata Street \u00B7 Google Meet",
        "Not now", "Start recording"},
       {"00:00"}},
      {call, 3.4, {"00:00"}, {"Record?", "Record this meeting?"}},
      {call, 4.4, {"00:01"}, {"00:00"}},
      {call, 6.4, {"00:03"}, {}},
      {call, 8.4, {"00:05"}, {}},
      {room, 0.5, {"Fn", "+", "M"}, {"00:00", "Record?"}},
      {room, 1.6999, {"Sam", "Jo", "You", "Fn"}, {"00:00"}},
      {room, 1.7, {"00:00", "Sam"}, {"Record?"}},
      {room, 3.0, {"Sam", "Jo", "You"}, {"Fn", "M"}},
      {room, 8.75, {"00:07"}, {}},
  };
  for (const Case& c : cases) {
    const QStringList texts = layerTexts(c.mode, c.t);
    for (const char* text : c.shown)
      EXPECT_TRUE(texts.contains(text))
          << text << " at " << c.t << ": " << texts.join(" | ").toStdString();
    for (const char* text : c.hidden)
      EXPECT_FALSE(texts.contains(text)) << text << " at " << c.t;
  }

  // The island's setting: off, then asking, then recording; the room's at once recording.
  const auto island = [](OnboardingMeetingMode mode, double t) {
    // Returns a copy, as the drawing it comes from is a temporary. Only the island part may be
    // asked here, because its island is dereferenced without a check.
    return *OnbMtgMeetingContent{t, mode, OnbMtgPart::island}.drawing().island;
  };
  EXPECT_FALSE(island(call, 0.4999).on);
  // The times just before and exactly at the change show that the first moment belongs to the new
  // state.
  EXPECT_TRUE(island(call, 0.5).on);
  EXPECT_EQ(island(call, 0.5).leftWidth, 66);
  EXPECT_EQ(island(call, 0.5).rightWidth, 58);
  EXPECT_FALSE(island(room, 1.6999).on);
  EXPECT_TRUE(island(room, 1.7).on);

  // "Start recording" is drawn pressed from 2.8 up to, not including, 3.1.
  const auto startWidth = [](double t) {
    RecordingPaintDevice d(600, 400);
    QPainter p(&d);
    OnbMtgMeetingContent{t, OnboardingMeetingMode::call, OnbMtgPart::cards}.drawing().paint(
        p, OnbMtgLayer::designFrame());
    p.end();
    const auto* text = d.findText("Start recording");
    return text ? text->box.width() : 0.0;
  };
  const double rest = startWidth(2.0);
  // Without this a missing label would pass, since 0 equals 0 × 0.94.
  ASSERT_GT(rest, 0);
  EXPECT_NEAR(startWidth(2.8), rest * 0.94, 0.01);
  EXPECT_NEAR(startWidth(3.05), rest * 0.94, 0.01);
  EXPECT_NEAR(startWidth(3.1), rest, 0.01);

  // The room has no pointer layer at all; the call's pointer fades.
  EXPECT_TRUE((OnbMtgMeetingContent{1, room, OnbMtgPart::cursor}.drawing().isEmpty()));
  EXPECT_FALSE((OnbMtgMeetingContent{1, call, OnbMtgPart::cursor}.drawing().isEmpty()));

  // The lit badge's border is full strength, the others at 35 %.
  const auto badgeBorders = [](double t) {
    RecordingPaintDevice d(600, 400);
    QPainter p(&d);
    OnbMtgMeetingContent{t, OnboardingMeetingMode::inRoom, OnbMtgPart::windows}.drawing().paint(
        p, OnbMtgLayer::designFrame());
    p.end();
    std::vector<double> alphas;
    for (const auto& s : d.shapes())
      if (s.stroke.isValid() && std::abs(s.strokeWidth - 1.5) < 1e-9)
        alphas.push_back(s.stroke.alphaF());
    return alphas;
  };
  // One time before anyone speaks, one with Sam lit and one with You lit.
  const std::vector<double> before = badgeBorders(1.0), sam = badgeBorders(2.0),
                            you = badgeBorders(4.5);
  // All three sizes are asserted before any index is used.
  ASSERT_EQ(before.size(), 3u);
  ASSERT_EQ(sam.size(), 3u);
  ASSERT_EQ(you.size(), 3u);
  for (double a : before)
    EXPECT_NEAR(a, 0.35, 0.01);
  EXPECT_NEAR(sam[0], 1, 0.01);
  EXPECT_NEAR(sam[1], 0.35, 0.01);
  EXPECT_NEAR(you[2], 1, 0.01);
  EXPECT_NEAR(you[0], 0.35, 0.01);
}

TEST_F(MeetingSceneKit, ReduceMotionFreezesBothStoriesAtSixSeconds) {
  // Set before the stages are made and shown, so neither of them ever runs its loop.
  ReduceMotion::setReader([] { return true; });
  struct Case {
    OnboardingMeetingMode mode;
    const char* timer;
    std::vector<const char*> hidden;
  };
  // The timers follow from the still time: for the room 6 − 1.7 = 4.3, hence 00:04.
  for (const Case& c :
       std::vector<Case>{{OnboardingMeetingMode::call,
                          "00:02",
                          {"Record this meeting?", "Record?", "Start recording"}},
                         {OnboardingMeetingMode::inRoom, "00:04", {"Fn", "M", "+"}}}) {
    OnbMtgStage stage(
        9, 6, [](double) { return QStringLiteral("Google Chrome"); }, storyContent(c.mode), clock_);
    stage.resize(760, 520);
    stage.show();
    // An odd amount of time passes to show that it makes no difference: t stays 6 and doesn't
    // become 2.345.
    clock_.advanceSeconds(2.345);
    EXPECT_EQ(stage.sceneTime(), 6);
    EXPECT_EQ(FrameTicker::shared().tick(), 0) << "nothing ticks";
    const QStringList texts = drawn(stage);
    EXPECT_TRUE(texts.contains(c.timer)) << texts.join(" | ").toStdString();
    for (const char* text : c.hidden)
      EXPECT_FALSE(texts.contains(text)) << text;
    ASSERT_TRUE(stage.island());
    EXPECT_TRUE(stage.island()->isOn());
    // The island is on and already at rest, without frames having been played to let it grow.
    EXPECT_FALSE(stage.island()->isMoving(clock_.now()));
  }
  // The call at 6 s: the lowest bars and no pointer.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(OnbLevelBars::heightFactor(i, 6), 0);
  RecordingPaintDevice d(600, 400);
  {
    QPainter p(&d);
    // The call does have a pointer layer, but by 6 s the pointer has faded, so painting it leaves
    // no shape.
    OnbMtgMeetingContent{6, OnboardingMeetingMode::call, OnbMtgPart::cursor}.drawing().paint(
        p, OnbMtgLayer::designFrame());
  }
  EXPECT_TRUE(d.shapes().empty());
  // The room at 6 s: Sam lit.
  EXPECT_EQ(OnbMtgMeetingTimeline({6, OnboardingMeetingMode::inRoom}).speaker(),
            OnbMtgMeetingTimeline::Speaker::sam);
}

TEST_F(MeetingSceneKit, PicturesOfTheStoriesAndTheNote) {
  const auto folder = orv::testing::pictureFolder("meeting-scenes");
  // Does no harm when the folder is already there, so the test can be run again and again.
  std::filesystem::create_directories(folder);
  // Counts the distinct colours on every fourth pixel of every fourth row. An image of one flat
  // colour gives 1, so the limit of 50 shows that a real scene was drawn.
  const auto nonBlank = [](const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
      for (int x = 0; x < image.width(); x += 4)
        colours.insert(image.pixel(x, y));
    return colours.size();
  };
  // `name` becomes the file's name, and `texts` must all be visible at time t.
  struct Shot {
    const char* name;
    OnboardingMeetingMode mode;
    double t;
    std::vector<const char*> texts;
  };
  const std::vector<Shot> shots = {
      {"call-2s",
       OnboardingMeetingMode::call,
       2,
       {"Google Chrome", "Record?", "Record this meeting?", "Start recording", "Not now",
        "Site walkthrough, 14 Rata Street \u00B7 Google Meet"}},
      {"call-5s", OnboardingMeetingMode::call, 5, {"Google Chrome", "00:01"}},
      {"room-3s",
       OnboardingMeetingMode::inRoom,
       3,
       {"Files", "In the room", "Sam", "Jo", "You", "00:01"}},
  };
  for (const Shot& shot : shots) {
    OnbMtgStage stage(
        9, 6,
        [mode = shot.mode](double) {
          return mode == OnboardingMeetingMode::call ? QStringLiteral("Google Chrome")
                                                     : QStringLiteral("Files");
        },
        storyContent(shot.mode, &clock_), clock_);
    stage.resize(900, 620);
    stage.show();
    // Read after show(), which sets it. The clock runs on from one shot to the next, so each stage
    // is played from its own start and not from zero.
    const TimePoint start = *stage.start();
    playTo(stage, start, shot.t);
    const QImage image = stage.grab().toImage();
    ASSERT_TRUE(
        image.save(QString::fromStdString((folder / (std::string(shot.name) + ".png")).string())));
    EXPECT_GT(nonBlank(image), 50u) << shot.name;
    // Painted once more into a recording device at the same clock time, since the words can't be
    // read back from the saved pixels.
    const QStringList texts = drawn(stage);
    for (const char* text : shot.texts)
      EXPECT_TRUE(texts.contains(text))
          << text << " in " << shot.name << ": " << texts.join(" | ").toStdString();
    // The island has grown in by now, drawn at full strength.
    ASSERT_TRUE(stage.island());
    EXPECT_TRUE(stage.island()->isOn());
    EXPECT_FALSE(stage.island()->isMoving(clock_.now()));
  }

  // Scaled by 420 / 640, the note is 420 × 282.19. Placed at (20, 20) it fits the 460 × 330 image
  // with at least 20 points free on each side.
  const OnbScaledWindow note{640, 430, 420,
                             [](QPainter& p, const QRectF& r) { OnbNoteWindow{true}.paint(p, r); }};
  QImage image(460, 330, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels; without the fill, leftovers around the note could count
  // as colours.
  image.fill(Qt::black);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    note.paint(p, QPointF(20, 20));
  }
  ASSERT_TRUE(image.save(QString::fromStdString((folder / "note-window.png").string())));
  EXPECT_GT(nonBlank(image), 50u);
  // The same window at the same place, recorded this time, to check the words behind the saved
  // picture.
  RecordingPaintDevice device(460, 330);
  {
    QPainter p(&device);
    note.paint(p, QPointF(20, 20));
  }
  EXPECT_TRUE(device.drew("Site walkthrough, 14 Rata Street"));
  EXPECT_TRUE(device.drew("Copied"));
}

} // namespace
} // namespace orv
