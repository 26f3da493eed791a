#include "platform/hotkeys/PressOnlyShortcut.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv {
namespace {

constexpr int64_t ms = 1000000;
using ShortcutRun = PressOnlyShortcut::Run;
constexpr ShortcutRun P = ShortcutRun::press, U = ShortcutRun::unsurePress, R = ShortcutRun::repeat,
                      X = ShortcutRun::undoesUnsure;

// Runs at the given milliseconds; what each of them was.
std::vector<ShortcutRun> runs(PressOnlyShortcut& shortcut, const std::vector<int64_t>& at) {
  std::vector<ShortcutRun> out;
  for (int64_t t : at)
    out.push_back(shortcut.run(t * ms));
  return out;
}

// GNOME's default: the first repeat 500 ms after the press, then one every 30 ms. Runs are
// stamped when the command started: the taps of 80 ms, 0.3 s, 0.5 s and 0.56 s after
// the last one's release, ran 470-500, 670-690 and about 730 ms after it.
TEST(PressOnlyShortcut, ARunWhereAFirstRepeatCouldFallIsAPressUntilItsSeriesFollows) {
  struct Row {
    const char* what;
    std::vector<int64_t> at;
    std::vector<ShortcutRun> runs;
  };
  for (const Row& row : std::vector<Row>{
           {"taps 0.15 s apart", {0, 230, 2230}, {P, U, P}},
           {"taps 0.3 s apart", {0, 473, 3000}, {P, U, P}},
           {"taps 0.5 s apart", {0, 687, 3000}, {P, U, P}},
           {"taps 0.56 s apart", {0, 730, 3000}, {P, P, P}},
           {"taps seconds apart", {0, 2000, 5000}, {P, P, P}},
           // Held: the first repeat is a press until the second shows the series; the rest,
           // a command started late or reporting in out of order among them, are repeats.
           {"held", {1000, 1504, 1534, 1560, 1700, 1730, 1725, 3000}, {P, U, X, R, R, R, R, P}},
           // A press whose command started late: its first repeat seems early.
           {"held, its press late", {0, 380, 410, 440, 470}, {P, U, X, R, R}},
           // The series' second run reported in before the first.
           {"held, out of order", {0, 530, 500, 560}, {P, U, X, R}},
           // A tap soon after a press, then held: its own first repeat is unsure in turn.
           {"a tap, then held", {0, 300, 800, 830, 860, 3000}, {P, U, U, X, R, P}},
           // A run past the series' reach leaves the unsure press standing.
           {"two quick taps", {0, 473, 800}, {P, U, U}},
       }) {
    PressOnlyShortcut shortcut;
    EXPECT_EQ(runs(shortcut, row.at), row.runs) << row.what;
  }
  // Without key repeat every run is a press.
  PressOnlyShortcut still({std::chrono::milliseconds(500), std::chrono::milliseconds(30), false});
  EXPECT_EQ(runs(still, {0, 500, 530}), (std::vector<ShortcutRun>{P, P, P}));
}

TEST(PressOnlyShortcut, AnUndoneUnsurePressNoLongerStands) {
  PressOnlyShortcut shortcut;
  EXPECT_EQ(shortcut.seriesWithin(), std::chrono::milliseconds(290));
  shortcut.run(0);
  shortcut.run(500 * ms);
  EXPECT_TRUE(shortcut.stands(500 * ms));
  shortcut.run(530 * ms);
  EXPECT_FALSE(shortcut.stands(500 * ms));
  EXPECT_TRUE(shortcut.stands(0));
  // A tap that stood is not undone by runs long after it.
  shortcut.run(3000 * ms);
  shortcut.run(3470 * ms);
  shortcut.run(3800 * ms);
  EXPECT_TRUE(shortcut.stands(3470 * ms));
}

TEST(PressOnlyShortcut, TheKeysAreUpOnceNoRepeatCouldStillCome) {
  PressOnlyShortcut shortcut({std::chrono::milliseconds(500), std::chrono::milliseconds(30), true,
                              std::chrono::milliseconds(100)});
  EXPECT_EQ(shortcut.untilKeysUp(0), std::chrono::nanoseconds(0)); // never pressed
  shortcut.run(1000 * ms);
  // Just pressed: held keys would repeat within the delay.
  EXPECT_EQ(shortcut.untilKeysUp(1100 * ms), std::chrono::milliseconds(500));
  EXPECT_EQ(shortcut.untilKeysUp(1600 * ms), std::chrono::nanoseconds(0));
  // Repeating: up once the interval (and its slack) has passed without one.
  shortcut.run(1500 * ms);
  shortcut.run(1530 * ms);
  EXPECT_EQ(shortcut.untilKeysUp(1540 * ms), std::chrono::milliseconds(120));
  EXPECT_EQ(shortcut.untilKeysUp(1661 * ms), std::chrono::nanoseconds(0));
}

} // namespace
} // namespace orv
