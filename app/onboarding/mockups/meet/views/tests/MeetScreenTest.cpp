// The video-call mock-up: the canvas's fit and letterbox, the stage for each state, the
// speaking cues on the clock, the notes card's rows, the control bar, and pictures through the
// screen view on a private X server (kept under "mockup-snapshots" for looking at).
#include <gtest/gtest.h>

#include "app/onboarding/flow/views/FrameTicker.h"
#include "app/onboarding/flow/views/testing/PinnedFonts.h"
#include "app/onboarding/flow/views/testing/RecordingPaintDevice.h"
#include "app/onboarding/mockups/meet/MeetActionItem.h"
#include "app/onboarding/mockups/meet/MeetCallLayout.h"
#include "app/onboarding/mockups/meet/MeetControls.h"
#include "app/onboarding/mockups/meet/MeetSpeakingCues.h"
#include "app/onboarding/mockups/meet/views/MeetAppMark.h"
#include "app/onboarding/mockups/meet/views/MeetControlBar.h"
#include "app/onboarding/mockups/meet/views/MeetGuestTile.h"
#include "app/onboarding/mockups/meet/views/MeetScreen.h"
#include "app/onboarding/mockups/meet/views/MeetSolo.h"
#include "app/onboarding/mockups/views/AppScreenPlayer.h"
#include "app/onboarding/mockups/views/AppScreenView.h"
#include "app/onboarding/mockups/views/tests/MockScreenTest.h"
#include "app/testkit/XvfbSession.h"
#include "base/ManualClock.h"
#include "base/tests/PictureFolder.h"
#include "platform/screens/ReduceMotion.h"

#include <QPainter>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iterator>

namespace orv {
namespace {

using testing::RecordingPaintDevice;
using Rect = MeetCallLayout::Rect;

// Two lines with different first letters; the picture test tells the last row by its "S".
const std::string twoLines = "Order the window package\nSend Daniel the revised drawings";

// The shapes stroked or filled in `rgb`, at the given colour opacity (negative: any).
std::vector<RecordingPaintDevice::Shape> meetShapes(const RecordingPaintDevice& device,
                                                    unsigned rgb, bool stroked, double alpha = -1) {
  std::vector<RecordingPaintDevice::Shape> found;
  for (const auto& s : device.shapes()) {
    const QColor& c = stroked ? s.stroke : s.fill;
    // The alpha byte is masked off for the colour match and compared apart, with a tolerance
    // because colours store alpha coarsely.
    if (c.isValid() && (c.rgb() & 0xFFFFFF) == rgb &&
        (alpha < 0 || std::abs(c.alphaF() - alpha) < 0.01))
      found.push_back(s);
  }
  return found;
}

// Draws on opaque black, so two renders can be compared pixel by pixel with no uninitialised
// background.
QImage meetRender(const QSize& size, const std::function<void(QPainter&)>& draw) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  return image;
}

class MeetScreenTest : public MockScreenTest {
protected:
  // Stands still until a test advances it, so a sampled move has one exact value.
  ManualClock clock_;
};

TEST_F(MeetScreenTest, CanvasFitsUniformlyAndLetterboxes) {
  struct FitCase {
    double w, h, scale;
    Rect canvas;
  };
  // The scale is the smaller of w / 1200 and h / 720, and the canvas is centred in what is left:
  // 2000 × 720 gives scale 1 and (2000 - 1200) / 2 = 400 at each side.
  const FitCase cases[] = {
      {1200, 720, 1, {0, 0, 1200, 720}},   // 5 : 3 fills exactly
      {600, 360, 0.5, {0, 0, 600, 360}},   //
      {2000, 720, 1, {400, 0, 1200, 720}}, // wider: height-limited, bands at the sides
      {600, 600, 0.5, {0, 120, 600, 360}}, // taller: width-limited, bands above and below
      {0, 720, 0, {0, 360, 0, 0}},         // a zero side: scale 0
      {1200, 0, 0, {600, 0, 0, 0}},        //
      {-5, 100, 0, {0, 50, 0, 0}},         //
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
    const MeetCallLayout::Fit fit = MeetCallLayout::fit(c.w, c.h);
    EXPECT_DOUBLE_EQ(fit.scale, c.scale);
    EXPECT_EQ(fit.canvas, c.canvas);
  }

  // Drawn at 600 × 600: the page colour fills the whole size, the canvas 360 tall in the middle.
  RecordingPaintDevice device(600, 600);
  {
    // The painter lives in its own block so that it has ended before the device's record is read
    // or cleared.
    QPainter p(&device);
    MeetScreen::paintStill(p, QRectF(0, 0, 600, 600), {}, clock_);
  }
  ASSERT_FALSE(device.shapes().empty());
  // The page colour must come first, since a later fill of the whole size would cover the call.
  EXPECT_EQ(device.shapes().front().bounds, QRectF(0, 0, 600, 600));
  EXPECT_EQ(device.shapes().front().fill, QColor(0x13, 0x13, 0x14));
  const auto* time = device.findText("10:32 AM");
  ASSERT_NE(time, nullptr);
  // The canvas starts at 120, and 28 pixels are 56 design points at scale 0.5, where the remote
  // tile begins while the panel is closed. The time has to lie in that strip.
  EXPECT_GT(time->box.top(), 120);
  EXPECT_LT(time->box.bottom(), 120 + 28);

  // A zero side draws the page colour only.
  device.clear();
  {
    QPainter p(&device);
    MeetScreen::paintStill(p, QRectF(0, 0, 0, 600), {}, clock_);
  }
  EXPECT_TRUE(device.texts().empty());
  // Whether filling an empty rectangle leaves a record is left open: none or one shape passes, but
  // nothing of the call may be drawn.
  EXPECT_LE(device.shapes().size(), 1u);
}

TEST_F(MeetScreenTest, ClosedPanelWaitsPastTheRightEdgeAndShowsInAWideBand) {
  // The card slides by 400: closed it begins 24 past the 1200 wide canvas, open it ends 16 short
  // of its edge.
  EXPECT_EQ(MeetCallLayout::panel(0), (Rect{1224, 60, 360, 564}));
  EXPECT_EQ(MeetCallLayout::panel(1), (Rect{824, 60, 360, 564}));
  EXPECT_EQ(MeetCallLayout::guestTile(0), (Rect{120, 56, 960, 540}));
  // The remote tile shrinks from 960 × 540 to 784 × 441, keeping 16 : 9.
  EXPECT_EQ(MeetCallLayout::guestTile(1), (Rect{24, 105, 784, 441}));
  EXPECT_EQ(MeetCallLayout::selfTile(0), (Rect{940, 488, 232, 132}));
  EXPECT_EQ(MeetCallLayout::selfTile(1), (Rect{564, 488, 232, 132}));

  // 1500 × 720 is wider than 1248 : 720: the closed card's leading part shows in the right band.
  RecordingPaintDevice device(1500, 720);
  {
    QPainter p(&device);
    MeetScreen::paintStill(p, QRectF(0, 0, 1500, 720), {}, clock_);
  }
  // Other white shapes exist, such as level bars, so the card is picked out by its height of 564.
  const auto cards = meetShapes(device, 0xFFFFFF, false, 1);
  const auto card = std::find_if(cards.begin(), cards.end(), [](const auto& s) {
    return std::abs(s.bounds.height() - 564) < 0.5;
  });
  ASSERT_NE(card, cards.end());
  // At 1500 × 720 the scale is 1 and the side bands are 150 wide, so the card starts at 1374 and
  // 126 points of it show. This holds only if the canvas itself does not clip.
  EXPECT_NEAR(card->bounds.left(), 150 + 1224, 0.01);
  EXPECT_LT(card->bounds.left(), 1500);
}

TEST_F(MeetScreenTest, StageFollowsDictationTypedTextAndSent) {
  struct StageCase {
    bool dictating, typed, sent;
    bool open;
  };
  // Dictating, typed text or sent opens the panel, alone or together; only the first row, with
  // none of them, keeps it closed.
  const StageCase cases[] = {
      {false, false, false, false}, {true, false, false, true}, {true, true, false, true},
      {true, true, true, true},     {false, true, false, true}, {false, false, true, true},
      {false, true, true, true},
  };
  for (const StageCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "dictating " << c.dictating << " typed " << c.typed << " sent " << c.sent);
    // The fields are the typed text, dictating, the caret's visibility and sent; the caret stays
    // on throughout, as it has no say in the stage.
    const AppScreenState state{c.typed ? twoLines : "", c.dictating, true, c.sent};
    EXPECT_EQ(MeetCallLayout::panelOpen(state), c.open);
    RecordingPaintDevice device(1200, 720);
    {
      QPainter p(&device);
      MeetScreen::paintStill(p, QRectF(0, 0, 1200, 720), state, clock_);
    }
    // The panel's card, the remote ring (talking only while closed), the self tile's look.
    const auto cards = meetShapes(device, 0xFFFFFF, false, 1);
    // The card is painted in both cases, so its left edge tells whether the panel is open.
    EXPECT_TRUE(std::any_of(cards.begin(), cards.end(), [&](const auto& s) {
      return std::abs(s.bounds.left() - (c.open ? 824 : 1224)) < 0.01;
    }));
    // Strokes in the speaking blue: the remote ring (6 × scale), the self border (3) and the
    // pulse ring (4), told apart by their widths.
    const auto blue = meetShapes(device, 0x8AB4F8, true);
    const auto widthIs = [&](double w) {
      std::vector<RecordingPaintDevice::Shape> found;
      std::copy_if(blue.begin(), blue.end(), std::back_inserter(found),
                   [&](const auto& s) { return std::abs(s.strokeWidth - w) < 1e-9; });
      return found;
    };
    // Open, the ring is 6 × 784 / 960 = 4.9 wide. The widths 4.9 or 6, 3 and 4 never coincide,
    // which is what lets widthIs() tell the strokes apart.
    const auto guestRing = widthIs(c.open ? 6 * 784.0 / 960 : 6);
    ASSERT_EQ(guestRing.size(), 1u);
    // The ring is stroked even when silent, with alpha 0, so the test checks its alpha and not its
    // absence.
    EXPECT_NEAR(guestRing[0].stroke.alphaF(), c.open ? 0 : 0.55, 0.01);
    // The self border is skipped altogether at rest, so here the count itself is the check.
    EXPECT_EQ(widthIs(3).size(), c.dictating ? 1u : 0u);
    const auto pulse = widthIs(4);
    ASSERT_EQ(pulse.size(), 1u);
    // An active pulse never falls below opacity 0.35 and a resting one is 0, so 0.3 parts them at
    // any time t.
    EXPECT_EQ(pulse[0].stroke.alphaF() > 0.3, c.dictating);
    // The muted badge is left out once the self tile is fully lit.
    EXPECT_EQ(meetShapes(device, 0x202124, false, 0.6).size(), c.dictating ? 0u : 1u);
    // Level-bar discs: the remote one while talking, the self one while dictating.
    const auto discs = meetShapes(device, 0x0B57D0, false);
    // Silent remote bars are still painted at opacity 0, and the "Share recap" button has the same
    // blue but is 40 tall; the two conditions leave both out. The self disc is 26 tall, the remote
    // one 30.
    const int shown = int(std::count_if(discs.begin(), discs.end(), [](const auto& s) {
      return s.opacity > 0 && s.bounds.height() <= 30.01;
    }));
    EXPECT_EQ(shown, int(!c.open) + int(c.dictating));
  }
}

TEST_F(MeetScreenTest, RemoteAvatarScalesWithTheOpenTile) {
  // The scale is the open tile's width over the closed one's, about 0.817: the avatar goes from
  // 160 to 130.67, its letter from 72 to 58.8.
  const MeetGuestTile tile{false, 784.0 / 960, 0};
  EXPECT_NEAR(tile.avatar().size, 130.67, 0.005);
  EXPECT_NEAR(tile.avatar().fontSize, 58.8, 1e-9);
  EXPECT_NEAR(tile.ring().lineWidth, 4.9, 0.005);
  EXPECT_NEAR(tile.ring().outset, 8.17, 0.005);
  // Drawn in the open stage: the avatar's disc and the ring's centre line round it.
  RecordingPaintDevice device(1200, 720);
  {
    QPainter p(&device);
    // One typed character is enough to open the panel, with nobody speaking.
    MeetScreen::paintStill(p, QRectF(0, 0, 1200, 720), {"x", false, false, false}, clock_);
  }
  const auto discs = meetShapes(device, 0x8E5B3A, false);
  // The header's chip has an avatar in the same colour, but only 28 wide.
  const auto big = std::find_if(discs.begin(), discs.end(),
                                [](const auto& s) { return s.bounds.width() > 100; });
  ASSERT_NE(big, discs.end());
  EXPECT_NEAR(big->bounds.width(), 130.67, 0.01);
  EXPECT_NEAR(big->bounds.center().x(), 24 + 784 / 2.0, 0.01);
  // Both the remote ring and the resting pulse ring are clear here; the width limit of 4.5 takes
  // the 4.9 wide ring and passes over the 4 wide one.
  const auto blue = meetShapes(device, 0x8AB4F8, true, 0);
  const auto ring =
      std::find_if(blue.begin(), blue.end(), [](const auto& s) { return s.strokeWidth > 4.5; });
  ASSERT_NE(ring, blue.end());
  EXPECT_NEAR(ring->strokeWidth, 4.9, 0.005);
  // The outset counts on both sides: 130.67 + 2 × 8.17 is about 147.
  EXPECT_NEAR(ring->bounds.width(), 130.67 + 2 * 8.17, 0.02);
}

TEST_F(MeetScreenTest, SpeakingCuesStayInRangeAndRestWhenInactive) {
  // The cues count from 1 January 2001, which is 978307200 seconds after the Unix epoch.
  EXPECT_DOUBLE_EQ(MeetSpeakingCues::referenceSeconds(WallTime(std::chrono::seconds(978307200))),
                   0);
  const auto atZero = MeetSpeakingCues::barHeights(0, true);
  // A bar's height is |sin| × 10 + 4, each bar 1.3 radians on from the one before. At t = 0 that
  // gives 4, about 13.6 and about 9.2.
  EXPECT_DOUBLE_EQ(atZero[0], 4);
  EXPECT_NEAR(atZero[1], std::abs(std::sin(1.3)) * 10 + 4, 1e-12);
  EXPECT_NEAR(atZero[2], std::abs(std::sin(2.6)) * 10 + 4, 1e-12);
  // The values near 8.1e8 are of the size reached decades after the reference date, so the range
  // is also checked where t is large.
  for (double t : {0.1, 0.2417, 1.0, 12.5, 8.1e8, 8.1e8 + 0.37}) {
    for (double h : MeetSpeakingCues::barHeights(t, true)) {
      EXPECT_GE(h, 4) << t;
      EXPECT_LE(h, 14) << t;
    }
    EXPECT_EQ(MeetSpeakingCues::barHeights(t, false), (std::array<double, 3>{4, 4, 4}));
    const auto pulse = MeetSpeakingCues::pulse(t, true);
    EXPECT_GE(pulse.outset, 5);
    EXPECT_LE(pulse.outset, 9);
    // Opacity and outset move together: an outset of 7, half way from 5 to 9, goes with 0.35 + 0.2
    // = 0.55.
    EXPECT_NEAR(pulse.opacity, 0.35 + 0.4 * (pulse.outset - 5) / 4, 1e-12);
  }
  // The top of the breath: sin 5t = 1.
  const auto top = MeetSpeakingCues::pulse(M_PI / 10, true);
  EXPECT_NEAR(top.outset, 9, 1e-12);
  EXPECT_NEAR(top.opacity, 0.75, 1e-12);
  // The same instant as the peak above, so the rest values are shown to come from the flag and not
  // from the time.
  const auto rest = MeetSpeakingCues::pulse(M_PI / 10, false);
  EXPECT_EQ(rest.opacity, 0);
  EXPECT_EQ(rest.outset, 5);
}

TEST_F(MeetScreenTest, ActionRowsFromTheTypedText) {
  using Lines = std::vector<std::string>;
  // Text is split at line breaks and empty pieces are dropped, but blanks are kept: "a \n b" gives
  // "a " and " b", and three spaces still make a row.
  const std::vector<std::pair<std::string, Lines>> lineCases = {
      {"a\n\nb", {"a", "b"}}, {"a\n", {"a"}}, {"   ", {"   "}},         {"", {}},
      {"\n\n", {}},           {"\na", {"a"}}, {"a \n b", {"a ", " b"}},
  };
  for (const auto& [typed, lines] : lineCases)
    EXPECT_EQ(actionLines(typed), lines) << typed;

  using Rows = std::vector<MeetActionItem>;
  struct RowCase {
    AppScreenState state;
    Rows rows;
  };
  // The caret needs dictating and its own flag both on, and goes to the last row left after empty
  // lines are dropped. With no text, dictating still gives one empty row for it to stand in;
  // otherwise there are no rows.
  const RowCase rowCases[] = {
      {{"a\n\nb", true, true, false}, {{"a", false}, {"b", true}}},
      {{"a\n\nb", true, false, false}, {{"a", false}, {"b", false}}},
      {{"a\n", true, true, false}, {{"a", true}}},
      {{"a\nb", false, true, false}, {{"a", false}, {"b", false}}},
      {{"", true, true, false}, {{"", true}}},
      {{"", true, false, false}, {{"", false}}},
      {{"", false, true, false}, {}},
      {{"", false, true, true}, {}},
  };
  for (const RowCase& c : rowCases)
    EXPECT_EQ(MeetActionItem::rows(c.state), c.rows) << c.state.typed << c.state.isDictating;
  // The tail is one character either way, a space standing in for a hidden caret.
  EXPECT_EQ((MeetActionItem{"b", true}.tail()), "|");
  EXPECT_EQ((MeetActionItem{"b", false}.tail()), " ");

  // Drawn: with no rows the heading stays; "Share recap" shows once sent, rows or not.
  for (bool sent : {false, true}) {
    RecordingPaintDevice device(1200, 720);
    {
      QPainter p(&device);
      MeetScreen::paintStill(p, QRectF(0, 0, 1200, 720), {"", false, true, sent}, clock_);
    }
    EXPECT_TRUE(device.drew("Action items"));
    // The panel paints the button's text even before sending, at opacity 0, so drew() is expected
    // to pass over clear text.
    EXPECT_EQ(device.drew("Share recap"), sent);
    EXPECT_TRUE(device.drew("Copy"));
  }
}

TEST_F(MeetScreenTest, ControlBarChangesOnlyTheMicrophone) {
  const auto quiet = MeetControls::centre(false), live = MeetControls::centre(true);
  EXPECT_EQ(quiet[0].symbol, "mic");
  EXPECT_EQ(live[0].symbol, "mic.fill");
  // The microphone comes first in the centre group; the controls after it have to be equal in both
  // states.
  EXPECT_TRUE(std::equal(quiet.begin() + 1, quiet.end(), live.begin() + 1));
  EXPECT_EQ(MeetControls::centreGroupWidth(), 516);
  EXPECT_EQ(MeetControls::centreGroupHeight(), 64);

  // Two renders differ inside the first pill only.
  const QRectF bar(0, 0, 1200, 88);
  const QImage off =
      meetRender({1200, 88}, [&](QPainter& p) { MeetControlBar{false}.paint(p, bar); });
  const QImage on =
      meetRender({1200, 88}, [&](QPainter& p) { MeetControlBar{true}.paint(p, bar); });
  const QRectF group = MeetControlBar::centreGroup(bar);
  // The group is 516 wide in 1200, so it starts at 342 and the pill, 10 in and 8 down, at 352 and
  // 20. toAlignedRect() rounds outwards, which keeps softened edge pixels inside.
  const QRect firstPill = QRectF(group.left() + 10, group.top() + 8, 84, 48).toAlignedRect();
  int insideDiffers = 0, outsideDiffers = 0;
  for (int y = 0; y < 88; ++y)
    for (int x = 0; x < 1200; ++x)
      if (off.pixel(x, y) != on.pixel(x, y))
        ++(firstPill.contains(x, y) ? insideDiffers : outsideDiffers);
  // More than a few pixels must change for the symbol to count as different, while outside the
  // pill not one may.
  EXPECT_GT(insideDiffers, 10);
  EXPECT_EQ(outsideDiffers, 0);

  // The centre group keeps the middle whatever the bar's size; the side group its 20 points.
  for (const QRectF frame : {QRectF(0, 0, 1200, 88), QRectF(10, 0, 900, 200)}) {
    // The second frame starts at x = 10 and is taller, so a position worked out from the width
    // alone, or from a fixed height, would fail.
    EXPECT_EQ(MeetControlBar::centreGroup(frame).center(), frame.center());
    EXPECT_EQ(MeetControlBar::sideGroup(frame).right(), frame.right() - 20);
    EXPECT_EQ(MeetControlBar::sideGroup(frame).center().y(), frame.center().y());
  }
}

TEST_F(MeetScreenTest, SoloTurnsClockwiseWhenVerticalWhateverRotate) {
  // Angles are in degrees as QPainter::rotate takes them, where a positive one turns clockwise on
  // screen.
  EXPECT_EQ(MeetControls::soloTurn(false, false), 0);
  EXPECT_EQ(MeetControls::soloTurn(true, false), -90);
  EXPECT_EQ(MeetControls::soloTurn(false, true), 90);
  // `vertical` wins when both flags are set; the angles are not added up.
  EXPECT_EQ(MeetControls::soloTurn(true, true), 90);
  const auto solo = [](bool rotate, bool vertical) {
    return meetRender({64, 64}, [&](QPainter& p) {
      MeetSolo{"chevron.up", 56, rotate, vertical}.paint(p, QRectF(4, 8, 56, 48));
    });
  };
  // The same rule checked in pixels, so MeetSolo has to pass its flags on in the right order. An
  // arrow pointing up looks different at each of the three angles, which the two lines below rely
  // on.
  EXPECT_EQ(solo(true, true), solo(false, true));
  EXPECT_NE(solo(true, true), solo(true, false));
  EXPECT_NE(solo(false, false), solo(false, true));
}

TEST_F(MeetScreenTest, AppMarkScalesByTheOfferedWidth) {
  // Returns the recorded shapes by value, as the device goes away with the call.
  const auto marks = [](double side) {
    RecordingPaintDevice device(100, 100);
    {
      QPainter p(&device);
      MeetAppMark{}.paint(p, QRectF(0, 0, side, side));
    }
    return device.shapes();
  };
  const auto small = marks(20), large = marks(40);
  // The sizes are asserted before the loop, since it reads both lists by the same index.
  ASSERT_EQ(small.size(), 4u);
  ASSERT_EQ(large.size(), small.size());
  for (size_t i = 0; i < small.size(); ++i) {
    const QRectF& s = small[i].bounds;
    const QRectF& l = large[i].bounds;
    // Doubling the side must double positions as well as sizes, so no inset may stay fixed.
    EXPECT_NEAR(l.left(), 2 * s.left(), 1e-9);
    EXPECT_NEAR(l.top(), 2 * s.top(), 1e-9);
    EXPECT_NEAR(l.width(), 2 * s.width(), 1e-9);
    EXPECT_NEAR(l.height(), 2 * s.height(), 1e-9);
  }
  // The mark is designed 100 wide, so 20 gives a scale of 0.2 and the 52 tall bar becomes 10.4.
  EXPECT_NEAR(small[2].bounds.height(), 52 * 0.2, 1e-9); // the middle bar, the tallest
}

TEST_F(MeetScreenTest, MovesBetweenStatesOnTheClockAndJumpUnderReducedMotion) {
  MeetScreen screen({}, clock_);
  EXPECT_TRUE(screen.isMoving()); // the remote participant talks
  screen.setState({"", true, true, false});
  // The clock hasn't moved since setState(), so the slide has begun but still stands at its start.
  EXPECT_EQ(screen.call().motion.open, 0);
  clock_.advanceSeconds(0.1);
  // Half of the self tile's 0.2 s has passed; the expected value comes from the same kind of
  // curve.
  EXPECT_NEAR(screen.call().motion.lit, TimingCurve::easeOut(0.2).progress(0.1), 1e-9);
  clock_.advanceSeconds(0.175);
  // 0.1 + 0.175 = 0.275 s is half of the slide's 0.55 s, and the symmetric ease is at 0.5 there.
  EXPECT_NEAR(screen.call().motion.open, 0.5, 1e-3); // half way through the ease-in-out
  clock_.advanceSeconds(0.3);
  // At 0.575 s the slide is past its end and the value is exactly 1, not merely close.
  EXPECT_EQ(screen.call().motion.open, 1);
  // All moves have ended by now, so only dictation keeps the frames coming.
  EXPECT_TRUE(screen.isMoving()); // the user speaks

  // Typed and sent: the recap button springs in and past; then the call rests.
  screen.setState({twoLines, false, false, true});
  // The overshoot is brief, so the highest value over 30 frames, half a second, is kept instead of
  // reading one instant.
  double peak = 0;
  for (int frame = 0; frame < 30; ++frame) {
    clock_.advanceSeconds(1.0 / 60);
    peak = std::max(peak, screen.call().motion.recap);
  }
  EXPECT_GT(peak, 1.0);
  clock_.advanceSeconds(3);
  EXPECT_NEAR(screen.call().motion.recap, 1, 1e-3);
  // Rest needs all of it: the panel open so the remote participant is silent, no dictation, and
  // the three values settled.
  EXPECT_FALSE(screen.isMoving());

  // With reduced motion read as on, the empty state's targets are taken at once; the clock is not
  // advanced before they are read.
  ReduceMotion::setReader([] { return true; });
  screen.setState({});
  const MeetCall jumped = screen.call();
  EXPECT_EQ(jumped.motion.open, 0);
  EXPECT_EQ(jumped.motion.recap, 0);
  EXPECT_EQ(jumped.motion.lit, 0);
}

TEST_F(MeetScreenTest, ScreenViewDrawsTheCallAndAnIdleCallCostsNoFrames) {
  const auto folder = orv::testing::pictureFolder("mockup-snapshots");
  std::filesystem::create_directories(folder);
  struct Picture {
    const char* name;
    AppScreenState state;
  };
  const Picture pictures[] = {
      {"before", {"", false, true, false}},
      {"dictating", {twoLines, true, true, false}},
      {"sent", {twoLines, false, false, true}},
  };
  // The first size fills exactly, the second is letterboxed, so both kinds of fit are drawn for
  // each state.
  for (const QSize size : {QSize(1200, 720), QSize(600, 600)}) {
    for (const Picture& picture : pictures) {
      const std::string file = "meet-" + std::string(picture.name) + "-" +
                               std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                               ".png";
      SCOPED_TRACE(file);
      // The recorded texts say what was drawn; the real view below then shows that it reaches
      // pixels.
      RecordingPaintDevice device(size.width(), size.height());
      {
        QPainter p(&device);
        AppScreenView::paint(p, QRectF(QPointF(0, 0), size), AppScreenKind::meet, picture.state);
      }
      const QString drawn = device.visibleTexts().join('\n');
      // Expected in the "before" state too: the closed card is still painted, only past the
      // canvas's right edge.
      for (const char* text : {"Meeting notes", "Pulled from this call by Orvindle", "Action items",
                               "Summary", "10:32 AM"})
        EXPECT_TRUE(drawn.contains(text)) << text;
      const bool typed = !picture.state.typed.empty();
      EXPECT_EQ(drawn.contains("Order the window package"), typed);
      EXPECT_EQ(drawn.contains("Send Daniel the revised drawings"), typed);
      EXPECT_EQ(device.drew("Share recap"), picture.state.sent);
      // Each row's text runs on into its caret glyph: "|" after the last row while the
      // caret shows, one space otherwise.
      const QStringList texts = device.visibleTexts();
      for (const char* line : {"Order the window package", "Send Daniel the revised drawings"}) {
        // indexOf() gives -1 for a row that isn't drawn, as in the "before" picture; the check
        // also keeps `at + 1` inside the list.
        const qsizetype at = texts.indexOf(line);
        if (at < 0 || at + 1 >= texts.size())
          continue;
        // Only the last row, the one that starts with "S", can carry the caret, and only while
        // dictating.
        const bool caret = picture.state.isDictating && line[0] == 'S';
        EXPECT_EQ(texts[at + 1], caret ? "|" : " ") << line;
      }

      AppScreenView view(AppScreenKind::meet, picture.state, nullptr, clock_);
      view.resize(size);
      view.show();
      // The window is shown asynchronously on the X server, so the grab waits until the view is
      // visible.
      ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return view.isVisible(); }));
      const QImage image = view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
      image.save(QString::fromStdString((folder / file).string()));
      // Every second pixel in both directions is enough to count colours, with a quarter of the
      // reads. An empty picture would have only a few.
      QSet<QRgb> colours;
      for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
          colours.insert(image.pixel(x, y));
      EXPECT_GT(colours.size(), 40) << "blank";
    }
  }

  // Repainted each frame only while a cue is on or a move is under way.
  AppScreenView view(AppScreenKind::meet, {twoLines, false, false, true}, nullptr, clock_);
  view.resize(600, 360);
  view.show();
  ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return view.isVisible(); }));
  // The ticker is shared, but the views of the loop above are gone and this one rests in the sent
  // state, so no frame is asked for.
  EXPECT_EQ(FrameTicker::shared().tick(), 0);
  view.setState({twoLines, true, true, false});
  // Dictation asks for frames at once, with the clock still where it was.
  EXPECT_EQ(FrameTicker::shared().tick(), 1);
  view.setState({twoLines, false, false, true});
  clock_.advanceSeconds(0.1);
  EXPECT_EQ(FrameTicker::shared().tick(), 1); // the self tile is still changing
  clock_.advanceSeconds(1);
  // 1.1 s after the change the 0.2 s fade and the recap spring have both settled, and the ticker
  // falls idle again.
  EXPECT_EQ(FrameTicker::shared().tick(), 0);
  view.hide();

  // A still take keeps its call's cues moving: frozen before dictation, the remote participant
  // talks; frozen once sent, the call rests.
  for (const auto& [at, moving] : {std::pair{0.5, 1}, std::pair{8.0, 0}}) {
    AppScreenPlayer player({AppScreenKind::meet, twoLines, 0, false, {}, true, true, at}, clock_);
    player.resize(600, 400);
    player.show();
    ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return player.isVisible(); }));
    // The take is still in both cases, even when the ticker reports work: only the cues are
    // running.
    EXPECT_TRUE(player.isStill());
    EXPECT_EQ(FrameTicker::shared().tick(), moving) << at;
  }
}

} // namespace
} // namespace orv
