/*
 * Checks the arithmetic that places the floating panel, sizes its pill and finds the part of the
 * panel that takes the mouse, against rectangles written out as numbers. They read x, y, width,
 * height, with y counted upward from the bottom; the last test converts them to Qt's downward y.
 * The placement tests go from a visible frame to an anchor and from the anchor to a frame, while
 * the interactive-rectangle and pill tests fill a FloatingPanelViewModel from a table row. The
 * tests share no state, and results are compared exactly, without a tolerance.
 */
#include "app/dictation/take/PanelGeometry.h"
#include "app/dictation/take/DestinationBadge.h"
#include "app/dictation/take/NotchGeometry.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// The panel is centred on the anchor: 960 - 520 / 2 = 700, or 960 - 136 / 2 = 892 for quick. When
// the panel doesn't fit, the upper limit wins over the lower one: in the 400 x 200 frame x would
// be 200 - 260 = -60 and ends at 400 - 520 = -120. In the frame 280 high, y drops from 33 to 280 -
// 260 = 20.
TEST(PanelGeometry, PlacesTheFrameAtTheAnchorAndClampsItIntoTheVisibleFrame) {
  struct Case {
    const char* name;
    ScreenRect visible;
    FloatingPanelMode mode;
    ScreenRect expected;
  };
  const Case cases[] = {
      {"standard, centred, 33 above the bottom",
       {0, 0, 1920, 1056},
       FloatingPanelMode::standard,
       {700, 33, 520, 260}},
      {"quick", {0, 0, 1920, 1056}, FloatingPanelMode::quick, {892, 33, 136, 24}},
      {"second screen to the right",
       {1920, 100, 1280, 900},
       FloatingPanelMode::standard,
       {2300, 133, 520, 260}},
      {"narrower than the panel: maximum minus size",
       {0, 0, 400, 200},
       FloatingPanelMode::standard,
       {-120, -60, 520, 260}},
      {"low frame: lowered to fit",
       {0, 0, 1000, 280},
       FloatingPanelMode::standard,
       {240, 20, 520, 260}},
  };
  for (const auto& c : cases) {
    const auto size = PanelGeometry::panelSize(c.mode);
    const auto anchor = PanelGeometry::anchor(c.visible);
    // The 33 counts from the bottom of the visible frame, not from zero: 100 + 33 = 133 on the
    // second screen. The anchor keeps it even in the two small frames, since only frame() clamps.
    EXPECT_EQ(anchor.bottomY, c.visible.minY() + 33) << c.name;
    EXPECT_EQ(PanelGeometry::frame(anchor, size.width, size.height), c.expected) << c.name;
  }
}

TEST(PanelGeometry, TheHandsFreeLatchGrowsAQuickPanelAtTheSameAnchor) {
  const auto anchor = PanelGeometry::anchor({0, 0, 1920, 1056});
  EXPECT_EQ(PanelGeometry::frame(anchor, 136, 24), (ScreenRect{892, 33, 136, 24}));
  EXPECT_EQ(PanelGeometry::latchFrame(anchor), (ScreenRect{700, 33, 520, 260}));
  // Near a corner the grown panel is kept inside too.
  const auto corner = PanelAnchor{100, 10, {0, 0, 600, 400}};
  // x would be 100 - 260 = -160 and is raised to 0. y stays at 10, because the limit here is 400 -
  // 260 = 140.
  EXPECT_EQ(PanelGeometry::latchFrame(corner), (ScreenRect{0, 10, 520, 260}));
}

MeetingAction titledAction(const std::string& title) {
  MeetingAction a;
  a.title = title;
  a.app = MeetingAction::App::gmail;
  a.quote = "said " + title;
  return a;
}

// The rectangle is relative to the panel. Collapsed, the 116 wide pill starts at (520 - 116) / 2 =
// 202 and 30 more on the right make 146. Follow-ups extend it to the left only, by the badge width
// plus 6: for three actions 90 + 6 = 96, so x is 202 - 96 = 106 and the width 146 + 96 = 242. The
// right edge stays at 348.
TEST(PanelGeometry, InteractiveRectFollowsModeExpansionAndFollowUps) {
  struct Case {
    const char* name;
    FloatingPanelMode mode;
    bool expanded;
    int actions;
    bool outcome;
    bool finding;
    bool destination;
    ScreenRect expected;
  };
  using M = FloatingPanelMode;
  // An outcome outranks the offers: the row with two actions and an outcome is 208 high, not 260.
  // A running scan takes the same 208.
  const Case cases[] = {
      {"quick: everything", M::quick, false, 0, false, false, false, {0, 0, 136, 24}},
      {"expanded, no follow-ups", M::standard, true, 0, false, false, false, {0, 0, 520, 144}},
      {"expanded, scan running", M::standard, true, 0, false, true, false, {0, 0, 520, 208}},
      {"expanded, outcome", M::standard, true, 2, true, false, false, {0, 0, 520, 208}},
      {"expanded, offers", M::standard, true, 2, false, false, false, {0, 0, 520, 260}},
      {"collapsed, no follow-ups", M::standard, false, 0, false, false, false, {202, 0, 146, 38}},
      {"collapsed, scanning", M::standard, false, 0, false, true, false, {158, 0, 190, 38}},
      {"collapsed, 1 action", M::standard, false, 1, false, false, false, {158, 0, 190, 38}},
      {"collapsed, 2 actions", M::standard, false, 2, false, false, false, {132, 0, 216, 38}},
      {"collapsed, 3 actions", M::standard, false, 3, false, false, false, {106, 0, 242, 38}},
      // The pill is 180 wide with a destination: the bar covers it and the cancel button.
      {"collapsed, destination", M::standard, false, 0, false, false, true, {170, 0, 210, 38}},
  };
  for (const auto& c : cases) {
    FloatingPanelViewModel m;
    // Neither the state nor isExpanded is set on the model; expansion reaches interactiveRect as
    // an argument of its own.
    m.mode = c.mode;
    std::vector<MeetingAction> actions;
    for (int i = 0; i < c.actions; ++i)
      actions.push_back(titledAction("a" + std::to_string(i)));
    m.pendingActions = actions;
    if (c.outcome)
      m.actionOutcome = "Added to Reminders.";
    m.isFindingActions = c.finding;
    if (c.destination)
      m.destination = DestinationBadge::Model{"org.gnome.TextEditor", "Text Editor", {}, "Casual"};
    const auto size = PanelGeometry::panelSize(c.mode);
    EXPECT_EQ(PanelGeometry::interactiveRect(m, c.expanded, size.width, size.height), c.expected)
        << c.name;
  }
}

// A destination widens only the standard pill while recording, 116 + 64 = 180; processing and
// quick mode ignore it. The expanded heights 144, 208 and 260 are those of the interactive
// rectangle above, so the two must change together or the mouse area stops matching what is drawn.
TEST(PanelGeometry, PillSizeByExpansionModeStateAndDestination) {
  struct Case {
    const char* name;
    bool expanded;
    FloatingPanelMode mode;
    FloatingPanelState state;
    bool destination;
    int actions;
    bool finding;
    PillSize expected;
  };
  using M = FloatingPanelMode;
  using S = FloatingPanelState;
  const Case cases[] = {
      {"standard recording", false, M::standard, S::recording, false, 0, false, {116, 38, 12}},
      {"standard recording with destination",
       false,
       M::standard,
       S::recording,
       true,
       0,
       false,
       {180, 38, 12}},
      {"standard processing with destination",
       false,
       M::standard,
       S::processing,
       true,
       0,
       false,
       {116, 38, 12}},
      {"quick recording with destination",
       false,
       M::quick,
       S::recording,
       true,
       0,
       false,
       {136, 24, 8}},
      {"quick done", false, M::quick, S::done, true, 0, false, {72, 24, 8}},
      {"expanded", true, M::standard, S::recording, false, 0, false, {520, 144, 20}},
      {"expanded, scanning", true, M::standard, S::done, false, 0, true, {520, 208, 20}},
      {"expanded, offers", true, M::standard, S::done, false, 1, false, {520, 260, 20}},
  };
  for (const auto& c : cases) {
    FloatingPanelViewModel m;
    m.isExpanded = c.expanded;
    m.mode = c.mode;
    m.state = c.state;
    if (c.destination)
      m.destination = DestinationBadge::Model{{}, "Mail", {}, "Formal"};
    m.pendingActions = std::vector<MeetingAction>(size_t(c.actions), titledAction("a"));
    m.isFindingActions = c.finding;
    EXPECT_EQ(PanelGeometry::pillSize(m), c.expected) << c.name;
  }
  // Each action after the first adds 26: 38 + 2 * 26 = 90. Zero gives the width of one, which is
  // why a scan without results and a single action have the same collapsed rectangle.
  EXPECT_EQ(PanelGeometry::followUpBadgeWidth(0), 38);
  EXPECT_EQ(PanelGeometry::followUpBadgeWidth(1), 38);
  EXPECT_EQ(PanelGeometry::followUpBadgeWidth(3), 90);
}

// Room depends on whether a model is present, not on what it holds, so an empty model reserves as
// much as a full one. A missing host also makes two models unequal.
TEST(DestinationBadge, ReservesRoomOnlyForAModelComparesAllFieldsAndSpeaksOneSentence) {
  const DestinationBadge::Model empty{};
  EXPECT_EQ(DestinationBadge::reservedWidth(std::nullopt), 0);
  EXPECT_EQ(DestinationBadge::reservedHeight(std::nullopt), 0);
  EXPECT_EQ(DestinationBadge::reservedWidth(empty), 68);
  EXPECT_EQ(DestinationBadge::reservedHeight(empty), 64);

  const DestinationBadge::Model site{"com.google.Chrome", "Chrome", "mail.google.com", "Formal"};
  auto toneChanged = site;
  toneChanged.toneLabel = "Casual";
  auto hostGone = site;
  hostGone.host.reset();
  EXPECT_EQ(site, DestinationBadge::Model(site));
  EXPECT_NE(site, toneChanged);
  EXPECT_NE(site, hostGone);
  EXPECT_EQ(DestinationBadge::Model{}, DestinationBadge::Model{});

  // The spoken name is the host if there is one, then the application's name, then the plain word
  // "app".
  EXPECT_EQ(DestinationBadge::accessibilityLabel(site),
            "Dictating into mail.google.com, Formal style");
  EXPECT_EQ(DestinationBadge::accessibilityLabel(hostGone), "Dictating into Chrome, Formal style");
  EXPECT_EQ(DestinationBadge::accessibilityLabel({{}, {}, {}, "Direct"}),
            "Dictating into app, Direct style");
}

// The notch is centred, (1920 - 185) / 2 = 867.5, and starts at 1080 - 32 = 1048. The panel's top
// edge stays on the screen's top edge, 1080 - 156 = 924. Its extra 68 equals the badge's reserved
// width and goes to the left only, so the band itself remains centred at 960.
TEST(NotchGeometry, TheNotchSitsTopCentreAndThePillPanelHangsFromIt) {
  Screen notched;
  notched.frame = {0, 0, 1920, 1080};
  notched.topSafeAreaInset = 32;
  const auto notch = NotchGeometry::notchRect(notched);
  // A fatal check, because the next line dereferences the optional; a top inset of 0 yields no
  // rectangle.
  ASSERT_TRUE(notch);
  EXPECT_EQ(*notch, (ScreenRect{867.5, 1048, 185, 32}));
  // Band 396 (185 + 192 = 377 is less), 68 more on the left; 156 high (32 + 80 is less).
  EXPECT_EQ(NotchGeometry::panelFrame(*notch), (ScreenRect{960 - 198 - 68, 924, 464, 156}));
  Screen plain = notched;
  plain.topSafeAreaInset = 0;
  EXPECT_FALSE(NotchGeometry::notchRect(plain));
  // A tall notch pushes the panel's height.
  EXPECT_EQ(NotchGeometry::panelFrame({0, 900, 300, 100}).height, 180);
  // The other side of both limits: 300 + 192 = 492 exceeds 396, and 100 + 80 = 180 exceeds 156.
  EXPECT_EQ(NotchGeometry::panelFrame({0, 900, 300, 100}).width, 492 + 68);
}

// One formula serves both directions: primary height - y - own height, so 1080 - 787 - 260 = 33
// leads back. The height passed is the primary screen's even for a rectangle on another screen:
// 1080 + 900 - 900 = 1080.
TEST(ScreenRect, FlippingBetweenBottomUpAndQtIsItsOwnInverse) {
  // Primary 1920 x 1080: a panel 33 above the bottom sits at Qt y 1080 - 33 - 260.
  const ScreenRect bottomUp{700, 33, 520, 260};
  const ScreenRect qt = flippedRect(bottomUp, 1080);
  EXPECT_EQ(qt, (ScreenRect{700, 787, 520, 260}));
  EXPECT_EQ(flippedRect(qt, 1080), bottomUp);
  // A screen above the primary has negative Qt y and a bottom-up y above 1080.
  EXPECT_EQ(flippedRect({0, -900, 1600, 900}, 1080), (ScreenRect{0, 1080, 1600, 900}));
}

} // namespace
} // namespace orv
