// The after-meeting story at the moments where it changes: the two transcripts typing, the call
// timer, the analysis count and steps, the island's wings, the note's fade and the copy pill,
// and the menu-bar name.
#include "app/onboarding/scenes/OnbMtgAfterTimeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace orv {
namespace {

using T = OnbMtgAfterTimeline;

// One billionth of a second before a threshold, so a case pair can show that the change happens
// exactly at the threshold and not earlier.
constexpr double justBelow(double t) {
  return t - 1e-9;
}

// Checks both speakers' text at the same moments, since their typing overlaps.
TEST(MeetingAfterTimeline, TranscriptsTypeOneWordEveryThirteenHundredths) {
  struct Case {
    double t;
    std::string them;
    std::string you;
  };
  const std::string allThem =
      "So the slab pour moves to Thursday. We need the revised quote by Friday.";
  const std::string allYou = "I'll tell the plumber today. Thursday works for me.";
  // Their 14 words start at 0.9, so the last lands at 0.9 + 13 × 0.13 = 2.59. The 9 words of the
  // other side start at 2.4 and end at 2.4 + 8 × 0.13 = 3.44. Between 2.4 and 2.59 both are
  // typing.
  const std::vector<Case> cases = {
      {0, "", ""},
      {justBelow(0.9), "", ""},
      {0.9, "So", ""},
      {justBelow(1.03), "So", ""},
      {1.05, "So the", ""},
      {justBelow(2.59), "So the slab pour moves to Thursday. We need the revised quote by",
       "I'll tell"},
      {2.4, "So the slab pour moves to Thursday. We need the revised quote", "I'll"},
      {2.59, allThem, "I'll tell"},
      {2.6, allThem, "I'll tell"},
      {justBelow(3.44), allThem, "I'll tell the plumber today. Thursday works for"},
      {3.44, allThem, allYou},
      {18.9, allThem, allYou},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(T::theirText(c.t), c.them);
    EXPECT_EQ(T::yourText(c.t), c.you);
  }
  EXPECT_EQ(T::typedWords({}, 0, 5), "") << "no words, nothing typed";
  EXPECT_EQ(std::string(T::listening), "Listening\u2026");
  EXPECT_EQ(std::string(T::listening).size(), std::string("Listening").size() + 3)
      << "one ellipsis character, not three dots";
}

// Compares four values derived from the same time: the clock text, the finished steps, the count
// shown and the wings.
TEST(MeetingAfterTimeline, TimerCountStepsAndWings) {
  using Wings = T::IslandWings;
  struct Case {
    double t;
    std::string timer;
    int done;
    std::string count;
    Wings wings;
  };
  // The timer starts at 12:04 and adds whole seconds, so 3.9 still reads 12:07 and 56 carries over
  // to 13:00. The count names the step in progress, one more than those done, and stays at 5 once
  // all are finished. The wings turn to done at 6.2, slightly after the last step at 6.1.
  const std::vector<Case> cases = {
      {0, "12:04", 0, "1 of 5", Wings::recording},
      {0.99, "12:04", 0, "1 of 5", Wings::recording},
      {1, "12:05", 0, "1 of 5", Wings::recording},
      {3, "12:07", 0, "1 of 5", Wings::recording},
      {justBelow(3.9), "12:07", 0, "1 of 5", Wings::recording},
      {3.9, "12:07", 0, "1 of 5", Wings::analysing},
      {4.4, "12:08", 1, "2 of 5", Wings::analysing},
      {4.8, "12:08", 2, "3 of 5", Wings::analysing},
      {5.3, "12:09", 3, "4 of 5", Wings::analysing},
      {5.7, "12:09", 4, "5 of 5", Wings::analysing},
      {justBelow(6.1), "12:10", 4, "5 of 5", Wings::analysing},
      {6.1, "12:10", 5, "5 of 5", Wings::analysing},
      {6.15, "12:10", 5, "5 of 5", Wings::analysing},
      {justBelow(6.2), "12:10", 5, "5 of 5", Wings::analysing},
      {6.2, "12:10", 5, "5 of 5", Wings::done},
      {56, "13:00", 5, "5 of 5", Wings::done},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(T::timerText(c.t), c.timer);
    EXPECT_EQ(T::analysisStepsDone(c.t), c.done);
    EXPECT_EQ(T::countText(c.t), c.count);
    EXPECT_EQ(T::islandWings(c.t), c.wings);
  }
  // The steps in their order, each done at its own time.
  const std::vector<std::pair<std::string, double>> steps = {{"Finishing the transcript", 4.4},
                                                             {"Naming who spoke", 4.8},
                                                             {"Grouping topics", 5.3},
                                                             {"Pulling out actions", 5.7},
                                                             {"Writing prompts for Claude", 6.1}};
  // The loop below indexes both lists with one counter, so a difference in length has to end the
  // test here.
  ASSERT_EQ(T::analysisSteps.size(), steps.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(T::analysisSteps[i].name, steps[i].first);
    EXPECT_EQ(T::analysisSteps[i].doneAt, steps[i].second);
    // Just before step i is due, exactly the i steps ahead of it are done, which also proves that
    // the times rise.
    EXPECT_EQ(T::analysisStepsDone(justBelow(steps[i].second)), int(i));
  }
  EXPECT_EQ(T::timerText(-800), "00:00") << "the total is floored at 0";
}

// Checks that the island, the stop button, the note and the menu-bar name change hands at matching
// times.
TEST(MeetingAfterTimeline, IslandStopNoteCopyAndMenuBarName) {
  struct Case {
    double t;
    bool islandOn;
    bool stopPressed;
    double noteShown;
    bool copied;
    std::string appName;
  };
  // The note fades in from 6.6 to 7.1 and out from 18.3 to 18.7. The row at 18.49 fixes the shape
  // of the curve: 0.475 of the way through, smoothstep gives 0.46253125, leaving 0.53746875 where
  // a straight line would leave 0.525. The name switches as the fade-in begins but only halfway
  // through the fade-out. Copied starts after 12, so 12 itself is still false.
  const std::vector<Case> cases = {
      {0, true, false, 0, false, "Google Chrome"},
      {justBelow(3.65), true, false, 0, false, "Google Chrome"},
      {3.65, true, true, 0, false, "Google Chrome"},
      {justBelow(4.1), true, true, 0, false, "Google Chrome"},
      {4.1, true, false, 0, false, "Google Chrome"},
      {6.59, true, false, 0, false, "Google Chrome"},
      {6.6, false, false, 0, false, "Orvindle"},
      {6.85, false, false, 0.5, false, "Orvindle"},
      {7.1, false, false, 1, false, "Orvindle"},
      {12, false, false, 1, false, "Orvindle"},
      {12.0001, false, false, 1, true, "Orvindle"},
      {15, false, false, 1, true, "Orvindle"},
      {18.3, false, false, 1, true, "Orvindle"},
      {18.49, false, false, 0.53746875, true, "Orvindle"},
      {18.5, false, false, 0.5, true, "Google Chrome"},
      {18.7, false, false, 0, true, "Google Chrome"},
      {justBelow(19), false, false, 0, true, "Google Chrome"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(T::islandOn(c.t), c.islandOn);
    EXPECT_EQ(T::stopPressed(c.t), c.stopPressed);
    EXPECT_NEAR(T::noteShown(c.t), c.noteShown, 1e-9);
    // The call and the note cross-fade: their opacities add up to 1 at each of these times.
    EXPECT_NEAR(T::callOpacity(c.t), 1 - c.noteShown, 1e-9);
    EXPECT_EQ(T::copied(c.t), c.copied);
    EXPECT_EQ(T::appName(c.t), c.appName);
  }
  // Halfway into the note it sits 47 below the top; it rises to 42 and sinks back to 52.
  EXPECT_NEAR(T::noteOffset(6.85), 47, 1e-9);
  EXPECT_NEAR(T::noteOffset(10), 42, 1e-9);
  EXPECT_NEAR(T::noteOffset(0), 52, 1e-9);
  // NaN spreads through ordinary arithmetic, so this holds only if the time is limited before the
  // curve is computed or the result is.
  EXPECT_TRUE(std::isfinite(T::noteShown(std::nan(""))));
}

// Covers the mark beside each analysis step, the fades of the two cards, and the pointer's path
// and opacity.
TEST(MeetingAfterTimeline, StepMarksCardsAndPointer) {
  using Mark = T::StepMark;
  struct MarkCase {
    double t;
    std::vector<Mark> marks;
  };
  const Mark d = Mark::done, c = Mark::current, w = Mark::waiting;
  // Finished steps come first, then one current step, then the waiting ones. From 6.1 all five are
  // done and none is current.
  const std::vector<MarkCase> marks = {
      {3.9, {c, w, w, w, w}}, {4.4, {d, c, w, w, w}},  {5.7, {d, d, d, d, c}},
      {6.1, {d, d, d, d, d}}, {6.15, {d, d, d, d, d}},
  };
  for (const MarkCase& m : marks)
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(T::stepMark(i, m.t), m.marks[i]) << "step " << i << " at " << m.t;

  struct Case {
    double t;
    double recordingCard;
    double analysisCard;
    double x, y;
    double pointer;
  }; // -1: not checked at that time
  // A card's fade lasts 0.35 s, so 0.775 is the midpoint between 0.6 and 0.95. The recording card
  // is half gone at 4.075 and the analysis card half shown at 4.225, so they overlap. The pointer
  // fades from 3.9 to 4.15: at 4.075, 0.7 of the way, smoothstep gives 0.784 and leaves 0.216.
  const std::vector<Case> cases = {
      {0, 0, 0, 380, 200, 0},     {0.2, 0, 0, 380, 200, 0},   {0.45, 0, 0, 0, 0, 1},
      {0.6, 0, 0, 0, 0, 1},       {0.775, 0.5, 0, 0, 0, 1},   {0.95, 1, 0, 0, 0, 1},
      {1.0, 1, 0, 262, 14, 1},    {3.0, 1, 0, 262, 14, 1},    {3.6, 1, 0, 366, 44, 1},
      {3.9, 1, 0, 366, 44, 1},    {4.025, -1, -1, 0, 0, 0.5}, {4.075, 0.5, -1, 0, 0, 0.216},
      {4.15, -1, -1, 366, 44, 0}, {4.225, -1, 0.5, 0, 0, 0},  {4.25, 0, -1, 0, 0, 0},
      {4.4, 0, 1, 0, 0, 0},       {6.4, 0, 1, 0, 0, 0},       {6.575, 0, 0.5, 0, 0, 0},
      {6.75, 0, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.t);
    if (k.recordingCard >= 0)
      EXPECT_NEAR(T::recordingCardVisibility(k.t), k.recordingCard, 1e-9);
    if (k.analysisCard >= 0)
      EXPECT_NEAR(T::analysisCardVisibility(k.t), k.analysisCard, 1e-9);
    EXPECT_NEAR(T::cursorOpacity(k.t), k.pointer, 1e-9);
    // An x of 0 marks a row whose pointer position is not compared; its opacity still is.
    if (k.x != 0) {
      EXPECT_NEAR(T::cursorPoint(k.t).x, k.x, 1e-9);
      EXPECT_NEAR(T::cursorPoint(k.t).y, k.y, 1e-9);
    }
  }
  // Halfway up to the notch the pointer is halfway along the glide.
  EXPECT_NEAR(T::cursorPoint(0.6).x, 321, 1e-9);
  // The glide runs from (380, 200) at 0.2 to (262, 14) at 1.0, so 0.6 gives the average of the two
  // points, (321, 107).
  EXPECT_NEAR(T::cursorPoint(0.6).y, 107, 1e-9);
}

} // namespace
} // namespace orv
