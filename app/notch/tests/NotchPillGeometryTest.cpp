// The pill's outline and the geometry of its panel, view and clickable area, in tables per
// notch size.
#include <gtest/gtest.h>

#include "app/dictation/take/NotchPillShape.h"
#include "app/notch/NotchPillController.h"
#include "app/notch/NotchPillLayout.h"

namespace orv {
namespace {

using K = NotchPillShape::Element::Kind;

// The expected path is compared in order, control points included. It runs down the left side,
// along the bottom and up the right, and close supplies the top edge. With ear 8 and radius 10 the
// body lies between x = 8 and x = 92, and the bottom curves start at y = 32 - 10 = 22.
TEST(NotchPillShape, OutlineFlaresThroughTheEarsAndRoundsTheBottom) {
  const auto path = NotchPillShape{8, 10}.outline({0, 0, 100, 32});
  const std::vector<NotchPillShape::Element> expected = {
      {K::move, {0, 0}, {}},        {K::quad, {8, 8}, {8, 0}},    {K::line, {8, 22}, {}},
      {K::quad, {18, 32}, {8, 32}}, {K::line, {82, 32}, {}},      {K::quad, {92, 22}, {92, 32}},
      {K::line, {92, 8}, {}},       {K::quad, {100, 0}, {92, 0}}, {K::close, {}, {}}};
  EXPECT_EQ(path, expected);
}

// The rows fit an ear of at most half the height and a corner of at most the height the ear
// leaves. At height 12 the ear 8 becomes 6 and the corner 10 becomes 12 - 6 = 6, so the curves
// meet without overlapping.
TEST(NotchPillShape, EarAndCornerAreClampedToTheHeight) {
  struct Case {
    double ear, radius, height, bodyLeft, cornerTop;
  };
  // bodyLeft = e; cornerTop = height - c.
  const Case cases[] = {
      {8, 10, 12, 6, 6},  // under twice the ear: e = 6, c = 6
      {8, 10, 4, 2, 2},   // e = 2, c = 2
      {8, 20, 16, 8, 8},  // c = r - e = 8
      {0, 20, 32, 0, 12}, // no ear: a rectangle with rounded bottom corners
      {0, 20, 10, 0, 0},  // c = 10: the corners take the whole height
  };
  for (const Case& c : cases) {
    // The rectangle starts at (10, 5) rather than zero, so an outline that forgot to add the
    // origin would fail.
    const auto path = NotchPillShape{c.ear, c.radius}.outline({10, 5, 100, c.height});
    SCOPED_TRACE(testing::Message() << c.ear << " " << c.radius << " " << c.height);
    // Indices follow the element order of the outline test: 1 ends the left ear, 2 ends the left
    // side and 7 ends the right ear. They hold even with an ear of 0, so its curves must stay in
    // the path.
    EXPECT_EQ(path[1].to, (ScreenPoint{10 + c.bodyLeft, 5 + c.bodyLeft}));
    EXPECT_EQ(path[2].to, (ScreenPoint{10 + c.bodyLeft, 5 + c.cornerTop}));
    EXPECT_EQ(path[7].to, (ScreenPoint{110, 5})); // the top edge spans the full width
  }
}

// The widths fit a content of max(464, notch + 260), with half the difference as padding on
// whichever side is narrower. For 185 that is (464 - 445) / 2 = 9.5 for the pill; for 230 it is
// (490 - 464) / 2 = 13 for the card. The centre line lies 34 right of the content's middle: 232 +
// 34 = 266.
TEST(NotchPillLayout, PaddingsFramesAndCentreLinePerNotchWidth) {
  struct Case {
    double notchWidth, hover, pillPad, cardPad, contentWidth, centre;
  };
  const Case cases[] = {{185, 377, 9.5, 0, 464, 266},
                        {180, 372, 12, 0, 464, 266},
                        {220, 412, 0, 8, 480, 274},
                        {230, 422, 0, 13, 490, 279}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notchWidth);
    NotchPillLayout l{c.notchWidth, 32, 0};
    EXPECT_EQ(l.pillWidth(), c.notchWidth + 144);
    EXPECT_EQ(l.hoverWidth(), c.hover);
    EXPECT_DOUBLE_EQ(l.pillTrailingPadding(), c.pillPad);
    EXPECT_DOUBLE_EQ(l.cardTrailingPadding(), c.cardPad);
    EXPECT_EQ(l.contentWidth(), c.contentWidth);
    EXPECT_EQ(l.contentHeight(), 156);
    EXPECT_DOUBLE_EQ(l.centreLineX(), c.centre);
    // The body, the hover backdrop and the cards share the centre line.
    EXPECT_DOUBLE_EQ(l.bodyRect().midX(), c.centre);
    EXPECT_DOUBLE_EQ(l.stackRect().midX(), c.centre);
    EXPECT_DOUBLE_EQ(l.cardRect(108).midX(), c.centre);
    EXPECT_DOUBLE_EQ(l.cardContentRect(156).midX(), c.centre);
  }
  // A tall notch outgrows the 156 minimum: 80 + 80 = 160, where 32 + 80 = 112 would not.
  EXPECT_EQ((NotchPillLayout{185, 80, 0}.contentHeight()), 160);
}

TEST(NotchPillLayout, ScalesAndAnchorsOfA185By32Notch) {
  const NotchPillLayout plain{185, 32, 0}, badge{185, 32, 68};
  // The pill starts as wide as the notch: 185 / 329 = 0.5623, and with the badge 185 / (329 + 68)
  // = 0.466.
  EXPECT_NEAR(plain.presentationScale(false, false).x, 0.5623, 1e-4);
  EXPECT_EQ(plain.presentationScale(false, false).y, 0.6);
  EXPECT_NEAR(plain.presentationAnchorX(), 0.4877, 1e-4);
  EXPECT_NEAR(badge.presentationScale(false, false).x, 0.466, 1e-3);
  EXPECT_NEAR(badge.presentationAnchorX(), 0.5644, 1e-4);
  // Either flag alone is enough to give full size.
  EXPECT_EQ(plain.presentationScale(true, false), (NotchPillLayout::Scale{1, 1}));
  EXPECT_EQ(plain.presentationScale(false, true), (NotchPillLayout::Scale{1, 1}));
  // The hover backdrop starts at the size of the row it grows from: 329 / 377 across and 32 / 112
  // down. The badge widens both by 68, giving 397 / 445.
  EXPECT_NEAR(plain.hoverBackdropScale(false, false).x, 0.8727, 1e-4);
  EXPECT_NEAR(plain.hoverBackdropScale(false, false).y, 0.2857, 1e-4);
  EXPECT_NEAR(badge.hoverBackdropScale(false, false).x, 0.8921, 1e-4);
  EXPECT_EQ(plain.hoverBackdropScale(false, true), (NotchPillLayout::Scale{1, 1}));
  // The card backdrop starts from the same pill, 329 / 396 across. Only the vertical scale depends
  // on the card's height: 32 / 108 or 32 / 156.
  EXPECT_NEAR(plain.cardBackdropScale(108, false, false).x, 0.8308, 1e-4);
  EXPECT_NEAR(plain.cardBackdropScale(108, false, false).y, 0.2963, 1e-4);
  EXPECT_NEAR(plain.cardBackdropScale(156, false, false).y, 0.2051, 1e-4);
  EXPECT_EQ(plain.cardBackdropScale(156, true, false), (NotchPillLayout::Scale{1, 1}));
  // A notch of width 0 would give 0 / 144 = 0, so the scale has a floor of 0.01.
  EXPECT_EQ((NotchPillLayout{0, 32, 0}.presentationScale(false, false).x), 0.01);
}

TEST(NotchPillLayout, TheBadgeReservesSixtyEightPointsLeftOfTheBody) {
  const NotchPillLayout plain{185, 32, 0}, badge{185, 32, 68};
  EXPECT_EQ(plain.bodyRect(), (ScreenRect{101.5, 0, 329, 32}));
  // The badge must not move the body, which stays centred on 266: 266 - 329 / 2 = 101.5.
  EXPECT_EQ(badge.bodyRect(), plain.bodyRect());
  // The backing starts 68 left of the body and is 114 wide, so 46 of it lies beneath the body and
  // no gap opens at the joint.
  EXPECT_EQ(badge.badgeBackingRect(0), (ScreenRect{33.5, 0, 114, 32}));
  EXPECT_EQ(badge.badgeBackingRect(68).x, 101.5); // slid under the body
  EXPECT_EQ(badge.statusRowRect(), (ScreenRect{33.5, 0, 397, 32}));
  EXPECT_EQ(badge.stackRect().width, 445);
}

// Screen coordinates grow upwards here, so the top is y + height = 1080 and the frame's y is 1080
// - 156 = 924. Its x puts the layout's centre line on the notch's centre: 960 - 266 = 694.
TEST(NotchPillController, PanelFrameHangsFromTheTopAroundTheNotch) {
  struct Case {
    ScreenRect notch, frame;
  };
  const Case cases[] = {
      {{867.5, 1048, 185, 32}, {694, 924, 464, 156}},
      {{850, 1048, 220, 32}, {686, 924, 480, 156}},
      {{845, 1048, 230, 32}, {681, 924, 490, 156}},
      {{867.5, 1000, 185, 80}, {694, 920, 464, 160}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NotchPillController::panelFrame(c.notch), c.frame);
  Screen screen;
  screen.frame = {0, 0, 1920, 1080};
  screen.topSafeAreaInset = 32;
  screen.displayID = 7;
  // The notch is centred and hangs from the top: (1920 - 185) / 2 = 867.5 and 1080 - 32 = 1048.
  EXPECT_EQ(NotchPillController::screenNotchRect(screen), (ScreenRect{867.5, 1048, 185, 32}));
  EXPECT_EQ(NotchPillController::screenDisplayID(screen), 7u);
  // A zero inset means no notch, which is reported as no rectangle rather than an empty one.
  screen.topSafeAreaInset = 0;
  EXPECT_EQ(NotchPillController::screenNotchRect(screen), std::nullopt);
}

TEST(NotchPillController, InteractiveAreaPerTakeState) {
  FloatingPanelViewModel plain, destination, style, draft, writing;
  destination.destination = DestinationBadge::Model{{}, "Editor", {}, "Casual"};
  // The question is set but empty, and that still opens the style card.
  style.styleQuestion = "";
  style.draft = "a draft that the open question outranks";
  draft.draft = "Hi";
  writing.isDrafting = true;
  writing.destination = destination.destination.get();
  struct Case {
    const char* name;
    ScreenRect notch;
    const FloatingPanelViewModel* model;
    bool expanded;
    ScreenRect area;
  };
  // The notches sit at the origin because the expected areas are relative to the panel, so only
  // the notch's size matters.
  const ScreenRect n185{0, 0, 185, 32}, n180{0, 0, 180, 32}, n230{0, 0, 230, 32},
      n80{0, 0, 185, 80};
  // Areas hang from the panel's top in upward coordinates: a 32-high row in a 156-high panel
  // starts at y = 124. The expanded area keeps the badge's 68 points even without a badge: 377 +
  // 68 = 445. An open card replaces the row and hover areas with its own 380-wide one, whether or
  // not the pill is expanded.
  const Case cases[] = {
      {"collapsed", n185, &plain, false, {101.5, 124, 329, 32}},
      {"no model", n185, nullptr, false, {101.5, 124, 329, 32}},
      {"badge", n185, &destination, false, {33.5, 124, 397, 32}},
      {"writing keeps the badge", n185, &writing, false, {33.5, 124, 397, 32}},
      {"expanded", n185, &plain, true, {9.5, 44, 445, 112}},
      {"style", n185, &style, true, {76, 48, 380, 108}},
      {"draft", n185, &draft, false, {76, 0, 380, 156}},
      {"180 collapsed", n180, &plain, false, {104, 124, 324, 32}},
      {"180 expanded", n180, &plain, true, {12, 44, 440, 112}},
      {"230 collapsed", n230, &plain, false, {92, 124, 374, 32}},
      {"230 expanded", n230, &plain, true, {0, 44, 490, 112}},
      {"230 style", n230, &style, false, {89, 48, 380, 108}},
      {"80 high collapsed", n80, &plain, false, {101.5, 80, 329, 80}},
      {"80 high expanded", n80, &plain, true, {9.5, 0, 445, 160}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenRect frame = NotchPillController::panelFrame(c.notch);
    EXPECT_EQ(NotchPillController::interactiveRect(c.notch, frame.width, frame.height, c.model,
                                                   c.expanded),
              c.area);
  }
}

} // namespace
} // namespace orv
