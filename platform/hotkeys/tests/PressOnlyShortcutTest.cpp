#include "platform/hotkeys/PressOnlyShortcut.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv {
namespace {

constexpr int64_t ms = 1000000;

// Runs at the given milliseconds; which of them were new presses.
std::vector<bool> presses(PressOnlyShortcut& shortcut, const std::vector<int64_t>& at) {
  std::vector<bool> out;
  for (int64_t t : at)
    out.push_back(shortcut.run(t * ms));
  return out;
}

TEST(PressOnlyShortcut, RepeatsOfAHeldShortcutAreNoNewPress) {
  PressOnlyShortcut shortcut; // GNOME's default: 500 ms, then every 30 ms
  // Held: the press, the first repeat after the delay, then one each interval (a command
  // started late on a busy machine included); let go, then pressed again later.
  EXPECT_EQ(presses(shortcut, {1000, 1504, 1534, 1560, 1700, 1730, 1725, 3000}),
            (std::vector<bool>{true, false, false, false, false, false, false, true}));
  // No repeat can come before the delay after a press: a person's next tap 0.1 to 0.4 s after
  // the last is a press; a run about the delay after it is its first repeat.
  struct Row {
    std::vector<int64_t> at;
    std::vector<bool> press;
  };
  for (const Row& row : std::vector<Row>{
           {{0, 100, 2000}, {true, true, true}},
           {{0, 150, 450, 960}, {true, true, true, false}}, // 510 after a press: a repeat
           {{0, 300}, {true, true}},
           {{0, 440}, {true, true}},  // a tap, 0.3 s, a tap: its command may start late
           {{0, 450}, {true, false}}, // about the delay: it cannot be told from a repeat
           {{0, 520, 550}, {true, false, false}},
           // A press whose command started late: its first repeat seems early, and the rest of
           // the series shows it was one (a single stray press, never one per repeat).
           {{0, 380, 410, 440, 470}, {true, true, false, false, false}},
       }) {
    PressOnlyShortcut taps;
    EXPECT_EQ(presses(taps, row.at), row.press) << "runs from " << row.at[1];
  }
  // Without key repeat every run is a press.
  PressOnlyShortcut still({std::chrono::milliseconds(500), std::chrono::milliseconds(30), false});
  EXPECT_EQ(presses(still, {0, 500, 530}), (std::vector<bool>{true, true, true}));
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
