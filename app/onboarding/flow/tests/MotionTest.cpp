// Stickers, card entrances, the press style and the pill progress bar on the manual clock.
#include "app/onboarding/flow/CardEntrance.h"
#include "app/onboarding/flow/PillProgressBar.h"
#include "app/onboarding/flow/Sticker.h"
#include "app/onboarding/flow/StickerMotion.h"
#include "app/onboarding/flow/StickerPressStyle.h"
#include "base/ManualClock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv {
namespace {

// A lookup must match letter for letter: other case, a trailing space, the empty string and a name
// without its prefix all fail. The closing loop takes every sticker to its name and back, so it
// also catches two stickers sharing a name.
TEST(Sticker, NamesMatchExactly) {
  EXPECT_EQ(stickerFromName("StickerClock"), Sticker::clock);
  EXPECT_EQ(stickerFromName("StickerMic"), Sticker::mic);
  for (const char* other : {"stickerclock", "STICKERCLOCK", "StickerClock ", "", "Clock"})
    EXPECT_EQ(stickerFromName(other), std::nullopt) << other;
  for (Sticker s : allStickers)
    EXPECT_EQ(stickerFromName(stickerName(s)), s);
}

TEST(StickerMotion, EntranceIsStaggeredByIndex) {
  struct DelayCase {
    int index;
    double delay;
  };
  // Index 7 expects the same 0.18 s as index 3, which pins the cap on the stagger.
  for (const DelayCase& c :
       std::vector<DelayCase>{{0, 0}, {1, 0.06}, {2, 0.12}, {3, 0.18}, {7, 0.18}}) {
    SCOPED_TRACE(c.index);
    EXPECT_NEAR(StickerMotion::entranceDelay(c.index), c.delay, 1e-12);
    ManualClock clock;
    StickerMotion sticker(c.index, false);
    sticker.appear(clock.now(), false);
    const TimePoint start = clock.now();
    // The clock isn't advanced in this test: pose() depends only on the time passed in, so later
    // moments can be sampled directly. At the very end of the delay the sticker must still hold
    // its starting pose.
    const StickerPose waiting = sticker.pose(start + seconds(c.delay));
    EXPECT_DOUBLE_EQ(waiting.scale, 0.62);
    EXPECT_DOUBLE_EQ(waiting.rotation, -8);
    EXPECT_EQ(waiting.opacity, 0);
    // Visible 0.02 s later, so the wait is no longer than the expected delay.
    EXPECT_GT(sticker.pose(start + seconds(c.delay + 0.02)).opacity, 0);
    const StickerPose settled = sticker.pose(start + seconds(c.delay + 2));
    // A spring only approaches its target, hence the long wait and the tolerances.
    EXPECT_NEAR(settled.scale, 1, 1e-3);
    EXPECT_NEAR(settled.rotation, 0, 1e-2);
    EXPECT_FALSE(sticker.isMoving(start + seconds(c.delay + 2)));
  }
}

TEST(StickerMotion, ReducedMotionOnlyFadesAndNeverWags) {
  ManualClock clock;
  // Index 3 would wait 0.18 s in a full entrance, so any early opacity proves that the reduced one
  // skips the stagger. The trigger begins at 1 to make the later 2 a real change.
  StickerMotion sticker(3, true, 1);
  sticker.appear(clock.now(), true);
  const StickerPose first = sticker.pose(clock.now());
  EXPECT_EQ(first.scale, 1);
  EXPECT_EQ(first.rotation, 0);
  EXPECT_EQ(first.opacity, 0);
  clock.advanceSeconds(0.09);
  // Halfway through the 0.18 s an ease-out is already past half.
  EXPECT_GT(sticker.pose(clock.now()).opacity, 0.5);
  EXPECT_EQ(sticker.pose(clock.now()).scale, 1);
  clock.advanceSeconds(0.09); // no delay: done at 0.18 s
  // Compared exactly, because this timed curve ends at its target while a spring only nears it.
  EXPECT_EQ(sticker.pose(clock.now()).opacity, 1);
  sticker.setWagOn(2, clock.now(), true);
  // A wag would be at its 10 degree peak after 0.21 s, so a rotation of 0 shows that none started.
  clock.advanceSeconds(0.21);
  EXPECT_EQ(sticker.pose(clock.now()).rotation, 0);
  // Hovering still lifts and tilts, at once.
  sticker.setHovering(true, clock.now(), true);
  // Read without advancing the clock: the reduced hover reaches its full 0.08 of scale and 4
  // degrees in the same instant.
  EXPECT_NEAR(sticker.pose(clock.now()).scale, 1.08, 1e-12);
  EXPECT_NEAR(sticker.pose(clock.now()).rotation, 4, 1e-12);
}

// Two stickers get the same calls and differ only in the interactive flag, so any difference in
// pose comes from that flag.
TEST(StickerMotion, HoverOnlyWhenInteractive) {
  ManualClock clock;
  StickerMotion still(0, false);
  StickerMotion lively(0, true);
  for (StickerMotion* s : {&still, &lively}) {
    s->appear(clock.now(), false);
  }
  // Lets both entrances settle first, or their scale and tilt would mix with those of the hover.
  clock.advanceSeconds(2);
  still.setHovering(true, clock.now(), false);
  lively.setHovering(true, clock.now(), false);
  clock.advanceSeconds(2);
  EXPECT_NEAR(still.pose(clock.now()).scale, 1, 1e-3);
  EXPECT_FALSE(still.isHovering());
  EXPECT_NEAR(lively.pose(clock.now()).scale, 1.08, 1e-3);
  EXPECT_NEAR(lively.pose(clock.now()).rotation, 4, 1e-2);
}

TEST(StickerMotion, WagsOnAChangedTriggerAfterTheEntrance) {
  using Wag = std::optional<StickerMotion::WagValue>;
  struct WagCase {
    const char* name;
    Wag initial;
    Wag next;
    bool wags;
  };
  // Any difference counts as a change, including a trigger that is taken away; only an equal value
  // leaves the sticker still.
  const std::vector<WagCase> cases = {
      {"none to a value", std::nullopt, Wag{3LL}, true},
      {"a value to another", Wag{3LL}, Wag{4LL}, true},
      {"text to other text", Wag{std::string("a")}, Wag{std::string("b")}, true},
      {"the same value", Wag{3LL}, Wag{3LL}, false},
      {"a value to none", Wag{3LL}, std::nullopt, true},
  };
  for (const WagCase& c : cases) {
    SCOPED_TRACE(c.name);
    ManualClock clock;
    StickerMotion sticker(0, false, c.initial);
    sticker.appear(clock.now(), false);
    // Clears the entrance's own tilt, so the rotation read below is the wag alone.
    clock.advanceSeconds(2);
    sticker.setWagOn(c.next, clock.now(), false);
    // The first leg ends here at the full 10 degrees; the second, another 0.21 s, brings the angle
    // back to 0.
    clock.advanceSeconds(0.21);
    EXPECT_NEAR(sticker.pose(clock.now()).rotation, c.wags ? 10 : 0, 1e-2);
    clock.advanceSeconds(0.21);
    EXPECT_NEAR(sticker.pose(clock.now()).rotation, 0, 1e-2);
  }
  // Before the entrance a change is taken without a wag.
  ManualClock clock;
  StickerMotion early(0, false, Wag{1LL});
  early.setWagOn(2LL, clock.now(), false);
  early.appear(clock.now(), false);
  clock.advanceSeconds(2.21);
  EXPECT_NEAR(early.pose(clock.now()).rotation, 0, 1e-2);
}

// The target is checked for pressed, pressed with reduced motion, and released; then the animated
// scale is followed through a press and a release.
TEST(StickerPressStyle, ShrinksWhilePressedUnlessMotionIsReduced) {
  EXPECT_EQ(StickerPressStyle::targetScale(true, false), 0.94);
  EXPECT_EQ(StickerPressStyle::targetScale(true, true), 1);
  EXPECT_EQ(StickerPressStyle::targetScale(false, false), 1);
  ManualClock clock;
  StickerPressStyle style;
  style.setPressed(true, clock.now(), false);
  // One second is enough for the spring to come within 0.0001 of its target.
  clock.advanceSeconds(1);
  EXPECT_NEAR(style.scale(clock.now()), 0.94, 1e-4);
  style.setPressed(false, clock.now(), false);
  // The clock hasn't moved since the release, so this shows that a new target counts as motion at
  // once.
  EXPECT_TRUE(style.isMoving(clock.now()));
  clock.advanceSeconds(1);
  EXPECT_NEAR(style.scale(clock.now()), 1, 1e-4);
  StickerPressStyle reduced;
  reduced.setPressed(true, clock.now(), true);
  // With reduced motion the target is 1, where the scale already stands.
  EXPECT_EQ(reduced.scale(clock.now()), 1);
}

TEST(CardEntrance, RisesIntoPlaceOrOnlyFades) {
  ManualClock clock;
  // Before appear() the card is invisible and sits 8 lower than its place.
  CardEntrance lifted(2);
  EXPECT_EQ(lifted.opacity(clock.now()), 0);
  EXPECT_EQ(lifted.offsetY(clock.now()), 8);
  lifted.appear(clock.now(), false);
  // Index 2 is still waiting at 0.12 s, so its opacity has not begun to rise.
  clock.advanceSeconds(0.12);
  EXPECT_EQ(lifted.opacity(clock.now()), 0);
  clock.advanceSeconds(2);
  EXPECT_NEAR(lifted.opacity(clock.now()), 1, 1e-3);
  EXPECT_NEAR(lifted.offsetY(clock.now()), 0, 1e-2);

  CardEntrance faded(5);
  // Reduced motion drops the offset at once and, even for index 5, the wait: the fade is complete
  // after 0.18 s.
  faded.appear(clock.now(), true);
  EXPECT_EQ(faded.offsetY(clock.now()), 0);
  clock.advanceSeconds(0.18);
  EXPECT_EQ(faded.opacity(clock.now()), 1);
}

TEST(PillProgressBar, FillCurve) {
  struct FillCase {
    double t;
    double fill;
  };
  // The fill climbs fast to 0.85 at 2 s, then creeps by 0.02 a second: 0.87 at 3 s and 0.89 at 4
  // s. It stops at 0.92, so even a minute doesn't fill the bar, and a negative time counts as 0.
  const std::vector<FillCase> cases = {{0, 0},      {0.5, 0.436}, {1, 0.700}, {1.5, 0.823},
                                       {2, 0.85},   {2.5, 0.86},  {3, 0.87},  {4, 0.89},
                                       {5.5, 0.92}, {60, 0.92},   {-1, 0}};
  for (const FillCase& c : cases)
    EXPECT_NEAR(PillProgressBar::progress(c.t), c.fill, 0.001) << c.t;
  EXPECT_DOUBLE_EQ(PillProgressBar::progress(2), 0.85); // no creep yet at exactly 2 s
  // NaN must give an empty bar rather than spread into the drawing.
  EXPECT_EQ(PillProgressBar::progress(std::nan("")), 0);
}

// Follows one bar through running, frozen and running again; the expected fills are those of the
// curve at 1 s and 0.5 s.
TEST(PillProgressBar, FreezesWhenInactiveAndRestartsWhenActiveAgain) {
  ManualClock clock;
  PillProgressBar bar(true, clock.now());
  bar.appear(clock.now());
  EXPECT_EQ(bar.fill(), 0);
  clock.advanceSeconds(1);
  bar.tick(clock.now());
  EXPECT_NEAR(bar.fill(), 0.70, 0.001);
  bar.setActive(false, clock.now());
  // Three seconds pass while inactive, and the tick after them must leave the fill where it froze.
  clock.advanceSeconds(3);
  bar.tick(clock.now());
  EXPECT_NEAR(bar.fill(), 0.70, 0.001);
  bar.setActive(true, clock.now());
  // Becoming active starts from empty instead of going on from 0.70, and without needing a tick.
  EXPECT_EQ(bar.fill(), 0);
  clock.advanceSeconds(0.5);
  bar.tick(clock.now());
  // The value for 0.5 s, so time counts from the second activation and not from the first.
  EXPECT_NEAR(bar.fill(), 0.436, 0.001);

  // Made inactive it stays empty; appearing empties it whatever its state.
  PillProgressBar idle(false, clock.now());
  clock.advanceSeconds(2);
  idle.tick(clock.now());
  EXPECT_EQ(idle.fill(), 0);
  // This bar is active and partly filled, yet appearing empties it at once.
  bar.appear(clock.now());
  EXPECT_EQ(bar.fill(), 0);
}

} // namespace
} // namespace orv
