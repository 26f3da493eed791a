// The meeting scenes' timing: the fade window, the eased keyframe path, the meeting mode and the
// recording scene's two stories as values of the scene time.
#include "app/onboarding/scenes/OnbMtgMeetingTimeline.h"
#include "app/onboarding/scenes/OnbMtgTiming.h"
#include "app/onboarding/scenes/OnboardingMeetingMode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <unordered_set>
#include <vector>

namespace orv {
namespace {

using Speaker = OnbMtgMeetingTimeline::Speaker;

// Each ramp starts at the time it is named for: visibility climbs from 0.9 to 1.2, and the way out
// begins at 3.1 and ends at 3.4. fadeIn follows the first ramp alone, which is why it stays 1 at
// 3.25 while visibility has dropped to 0.5.
TEST(FadeWindow, RampsInHoldsAndRampsOut) {
  struct Case {
    double t, visibility, fadeIn;
  };
  // In at 0.9, out at 3.1, ramps of 0.3.
  const std::vector<Case> cases = {
      {0.0, 0, 0},
      {0.9, 0, 0},
      {1.05, 0.5, 0.5},
      {1.2, 1, 1},
      {2.0, 1, 1},
      {3.1, 1, 1},
      {3.25, 0.5, 1},
      {3.4, 0, 1},
      {5.0, 0, 1},
      {-2.0, 0, 0},
      {0.975, 0.15625, 0.15625}, // a quarter in: 0.25² · (3 − 0.5)
  };
  for (const Case& c : cases) {
    const OnbFade f = fadeWindow(c.t, 0.9, 3.1, 0.3);
    EXPECT_NEAR(f.visibility, c.visibility, 1e-9) << "t = " << c.t;
    EXPECT_NEAR(f.fadeIn, c.fadeIn, 1e-9) << "t = " << c.t;
  }
}

// With a ramp of 0 the window is the half-open interval [0.9, 3.1): the start time already shows
// and the end time is already hidden. The comparison is exact, since a step has no values in
// between.
TEST(FadeWindow, WithoutARampIsAHardStepOpenAtItsEnd) {
  struct Case {
    double t, visibility;
  };
  const std::vector<Case> cases = {{0.0, 0},    {0.8999, 0}, {0.9, 1}, {2.0, 1},
                                   {3.0999, 1}, {3.1, 0},    {4.0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(fadeWindow(c.t, 0.9, 3.1, 0).visibility, c.visibility) << "t = " << c.t;
  // A ramp too short to survive the addition at a large start is a step too, not a division
  // by zero.
  EXPECT_EQ(fadeWindow(1e17, 1e17, 2e17, 1).visibility, 1);
  // Doubles near 1e17 lie 16 apart, so a start plus a ramp of 1 is the start again. For the same
  // reason the time before the window is taken 1024 earlier; a difference of 1 would round away.
  EXPECT_EQ(fadeWindow(1e17 - 1024, 1e17, 2e17, 1).visibility, 0);
  // Not a number counts as the start of a ramp.
  EXPECT_EQ(onbSmooth(std::numeric_limits<double>::quiet_NaN()), 0);
  // A NaN time has to come out as hidden. A NaN visibility would fail this check too, since it
  // equals nothing.
  EXPECT_EQ(fadeWindow(std::numeric_limits<double>::quiet_NaN(), 0.9, 3.1, 0.3).visibility, 0);
}

// Between two keys the point follows the same smooth curve as the fades, 3u² − 2u³ with u the
// share of the segment's time that has passed. Before the first key and after the last one it
// holds that key's position.
TEST(KeyframePoint, RestsOnKeysEasesBetweenAndHoldsOutside) {
  // A key is a time, then x and y. Two neighbours with the same position make a rest, so this path
  // moves only between 1.3 and 2.6.
  const std::vector<OnbKey> path = {{0, 330, 300}, {1.3, 330, 300}, {2.6, 362, 90}, {5, 362, 90}};
  struct Case {
    double t, x, y;
  };
  // 1.95 is halfway through the moving segment, where the curve gives 0.5: x = 330 + 32 / 2 = 346
  // and y = 300 − 210 / 2 = 195.
  const std::vector<Case> cases = {{-1, 330, 300},  {0, 330, 300},    {0.7, 330, 300},
                                   {1.3, 330, 300}, {1.95, 346, 195}, {2.6, 362, 90},
                                   {4, 362, 90},    {5, 362, 90},     {9, 362, 90}};
  for (const Case& c : cases) {
    const ScreenPoint p = keyframePoint(path, c.t);
    EXPECT_NEAR(p.x, c.x, 1e-9) << "t = " << c.t;
    EXPECT_NEAR(p.y, c.y, 1e-9) << "t = " << c.t;
  }
  // Eased, not linear: a quarter of the way in time is 15.625 % of the way.
  EXPECT_NEAR(keyframePoint(path, 1.625).y, 300 - 210 * 0.15625, 1e-9);

  // An empty path has no key to hold and yields the origin; a path of one key yields that key at
  // every time tried here.
  EXPECT_EQ(keyframePoint({}, 3), (ScreenPoint{0, 0}));
  const std::vector<OnbKey> one = {{2, 5, 6}};
  EXPECT_EQ(keyframePoint(one, 0), (ScreenPoint{5, 6}));
  EXPECT_EQ(keyframePoint(one, 9), (ScreenPoint{5, 6}));
  // Two keys at one time jump there.
  const std::vector<OnbKey> jump = {{0, 0, 0}, {1, 10, 0}, {1, 20, 0}, {2, 30, 0}};
  // At the shared time itself the earlier key still counts, giving 10. Later times start from the
  // second one, so 1.5 is halfway from 20 to 30.
  EXPECT_EQ(keyframePoint(jump, 1).x, 10);
  EXPECT_EQ(keyframePoint(jump, 1.5).x, 25);
}

// The raw value is the mode's identity as text: it must survive the way there and back, and the
// hash is built from it. The label is separate wording for display.
TEST(OnboardingMeetingMode, CasesRawValuesLabelsAndHash) {
  ASSERT_EQ(OnboardingMeetingModes::all(),
            (std::vector{OnboardingMeetingMode::call, OnboardingMeetingMode::inRoom}));
  EXPECT_EQ(OnboardingMeetingModes::rawValue(OnboardingMeetingMode::call), "call");
  EXPECT_EQ(OnboardingMeetingModes::rawValue(OnboardingMeetingMode::inRoom), "inRoom");
  EXPECT_EQ(OnboardingMeetingModes::fromRaw("inRoom"), OnboardingMeetingMode::inRoom);
  // Matching is case-sensitive, and an unknown text gives no mode instead of a default one.
  EXPECT_EQ(OnboardingMeetingModes::fromRaw("InRoom"), std::nullopt);
  EXPECT_EQ(OnboardingMeetingModes::label(OnboardingMeetingMode::call), "Meet or Zoom");
  EXPECT_EQ(OnboardingMeetingModes::label(OnboardingMeetingMode::inRoom), "In the room");
  EXPECT_EQ(std::hash<OnboardingMeetingMode>{}(OnboardingMeetingMode::inRoom),
            std::hash<std::string_view>{}("inRoom"));
  const std::unordered_set<OnboardingMeetingMode> set{OnboardingMeetingMode::call,
                                                      OnboardingMeetingMode::call};
  EXPECT_EQ(set.size(), 1u);
}

// Sets the time and the mode and leaves the other fields, such as the keys' fade times, at their
// defaults.
OnbMtgMeetingTimeline callAt(double t) {
  return {t, OnboardingMeetingMode::call};
}
OnbMtgMeetingTimeline roomAt(double t) {
  return {t, OnboardingMeetingMode::inRoom};
}

// Order of the call story: the island appears at 0.5, the card fades in from 0.9, the press lasts
// from 2.8 up to 3.1, the card fades out until 3.4, and there asking ends and the timer starts.
// Asking is already true before the island shows.
TEST(MeetingRecordingStory, CallAsksPressesAndRecords) {
  struct Case {
    double t;
    bool islandOn, asking;
    const char* timer;
    double card;
    bool pressed;
  };
  // The rows come in pairs around each switch, such as 4.3999 and 4.4, to fix the side on which
  // the boundary falls. The timer counts whole seconds since 3.4, rounded down. The card value at
  // 3.3999 is the end of the eased ramp: u = 0.0001 / 0.3 gives 3u² − 2u³ ≈ 3.3326e-7.
  const std::vector<Case> cases = {
      {0.0, false, true, "00:00", 0, false},   {0.4999, false, true, "00:00", 0, false},
      {0.5, true, true, "00:00", 0, false},    {0.9, true, true, "00:00", 0, false},
      {1.05, true, true, "00:00", 0.5, false}, {2.0, true, true, "00:00", 1, false},
      {2.7999, true, true, "00:00", 1, false}, {2.8, true, true, "00:00", 1, true},
      {3.0999, true, true, "00:00", 1, true},  {3.1, true, true, "00:00", 1, false},
      {3.25, true, true, "00:00", 0.5, false}, {3.3999, true, true, "00:00", 3.3326e-7, false},
      {3.4, true, false, "00:00", 0, false},   {4.3999, true, false, "00:00", 0, false},
      {4.4, true, false, "00:01", 0, false},   {5.4, true, false, "00:02", 0, false},
      {6.4, true, false, "00:03", 0, false},   {7.4, true, false, "00:04", 0, false},
      {8.4, true, false, "00:05", 0, false},   {8.99, true, false, "00:05", 0, false},
  };
  for (const Case& c : cases) {
    const OnbMtgMeetingTimeline s = callAt(c.t);
    EXPECT_EQ(s.islandOn(), c.islandOn) << "t = " << c.t;
    EXPECT_EQ(s.asking(), c.asking) << "t = " << c.t;
    EXPECT_EQ(s.timerText(), c.timer) << "t = " << c.t;
    EXPECT_NEAR(s.cardVisibility(), c.card, 1e-6) << "t = " << c.t;
    EXPECT_EQ(s.pressed(), c.pressed) << "t = " << c.t;
  }
}

// The pointer reaches its target at 2.6, ahead of the press at 2.8, and is still half visible at
// 3.35 after the press has ended.
TEST(MeetingRecordingStory, CallPointerFadesInGlidesAndFadesOut) {
  struct Case {
    double t, x, y, opacity;
  };
  // The point is checked even where the opacity is 0: after fading out the pointer stays at its
  // last key and does not return to the start.
  const std::vector<Case> cases = {{0.0, 330, 300, 0},   {0.55, 330, 300, 0.5}, {1.3, 330, 300, 1},
                                   {1.95, 346, 195, 1},  {2.6, 362, 90, 1},     {2.8, 362, 90, 1},
                                   {3.35, 362, 90, 0.5}, {3.5, 362, 90, 0},     {6, 362, 90, 0}};
  for (const Case& c : cases) {
    const OnbMtgMeetingTimeline s = callAt(c.t);
    EXPECT_NEAR(s.cursorPoint().x, c.x, 1e-9) << "t = " << c.t;
    EXPECT_NEAR(s.cursorPoint().y, c.y, 1e-9) << "t = " << c.t;
    EXPECT_NEAR(s.cursorOpacity(), c.opacity, 1e-9) << "t = " << c.t;
  }
}

// The room story has no question. fn goes down at 1.0 and m joins it at 1.3; m is up again at 1.6,
// the recording and the island start at 1.7, and fn is up by 1.9.
TEST(MeetingRecordingStory, RoomRecordsAtOnceAndLightsSpeakersInTurn) {
  struct Case {
    double t;
    bool islandOn;
    const char* timer;
    std::optional<Speaker> speaker;
    bool fn, m;
  };
  // From 1.7 the timer counts whole seconds, so 2.75 reads 00:01 and 8.75 reads 00:07. Rows 1.3 s
  // apart, from 3.05 to 8.25, meet a new speaker each time, and three turns make up the cycle of
  // 3.9 s. Before the recording there is no speaker at all.
  const std::vector<Case> cases = {
      {0.0, false, "00:00", std::nullopt, false, false},
      {0.9999, false, "00:00", std::nullopt, false, false},
      {1.0, false, "00:00", std::nullopt, true, false},
      {1.3, false, "00:00", std::nullopt, true, true},
      {1.5999, false, "00:00", std::nullopt, true, true},
      {1.6, false, "00:00", std::nullopt, true, false},
      {1.6999, false, "00:00", std::nullopt, true, false},
      {1.7, true, "00:00", Speaker::sam, true, false},
      {1.9, true, "00:00", Speaker::sam, false, false},
      {2.75, true, "00:01", Speaker::sam, false, false},
      {3.05, true, "00:01", Speaker::jo, false, false},
      {4.35, true, "00:02", Speaker::you, false, false},
      {5.65, true, "00:03", Speaker::sam, false, false},
      {6.0, true, "00:04", Speaker::sam, false, false},
      {6.95, true, "00:05", Speaker::jo, false, false},
      {8.25, true, "00:06", Speaker::you, false, false},
      {8.75, true, "00:07", Speaker::you, false, false},
  };
  for (const Case& c : cases) {
    const OnbMtgMeetingTimeline s = roomAt(c.t);
    EXPECT_EQ(s.islandOn(), c.islandOn) << "t = " << c.t;
    EXPECT_FALSE(s.asking()) << "nothing asks in the room";
    EXPECT_EQ(s.timerText(), c.timer) << "t = " << c.t;
    EXPECT_EQ(s.speaker(), c.speaker) << "t = " << c.t;
    EXPECT_EQ(s.fnDown(), c.fn) << "t = " << c.t;
    EXPECT_EQ(s.mDown(), c.m) << "t = " << c.t;
  }
  // The speakers cycle with a period of 3.9 s.
  for (double t = 1.75; t < 9; t += 0.1)
    EXPECT_EQ(roomAt(t).speaker(), roomAt(t + 3.9).speaker()) << "t = " << t;
}

TEST(MeetingRecordingStory, SecondsNeverNegativeAndPressesIgnoreTheKeysFade) {
  // Before the recording starts the timer would read 00:00, in either story.
  for (double t : {-5.0, 0.0, 1.0, 3.39})
    EXPECT_EQ(callAt(t).recordingSeconds(), 0) << t;
  // The last time in each list lies just under that story's start, 3.4 for the call and 1.7 for
  // the room.
  for (double t : {-5.0, 0.0, 1.0, 1.69})
    EXPECT_EQ(roomAt(t).recordingSeconds(), 0) << t;
  // 61.5 s of recording lose the half second and split into one minute and one second, both padded
  // to two digits.
  EXPECT_EQ(callAt(3.4 + 61.5).timerText(), "01:01");

  // Moving the keys' fade moves neither press.
  OnbMtgMeetingTimeline late = roomAt(1.4);
  // At 1.4 both keys are held by the story's own schedule, while the moved fade would not show the
  // row until 5. The presses must stay true with the row invisible.
  late.keysIn = 5;
  late.keysOut = 7;
  EXPECT_TRUE(late.fnDown());
  EXPECT_TRUE(late.mDown());
  EXPECT_EQ(late.keysVisibility(), 0);
  // 0.15 s into a ramp of 0.3 that starts at 5 gives half visibility. fn has long been released by
  // then, although its row is only just fading in.
  late.t = 5.15;
  EXPECT_NEAR(late.keysVisibility(), 0.5, 1e-9);
  EXPECT_FALSE(late.fnDown());
  // The default keys row: in over 0.4–0.7, out over 2.6–2.9.
  EXPECT_NEAR(roomAt(0.55).keysVisibility(), 0.5, 1e-9);
  // Full and zero visibility are compared exactly, because the fade must reach its end values and
  // not merely come close to them.
  EXPECT_EQ(roomAt(1.5).keysVisibility(), 1);
  EXPECT_EQ(roomAt(2.9).keysVisibility(), 0);
}

} // namespace
} // namespace orv
