#include "platform/hotkeys/ShortcutPressLog.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

constexpr int64_t millis = 1000000;

// The paste keys went from 1000 to 1020 millis: only a press stamped by then and heard no earlier
// than they went may have been held while they went, unknown.
TEST(ShortcutPressLog, APressStampedBeforeKeysAndHeardAfterThemWasHeardLate) {
  const struct {
    const char* name;
    int64_t stamped, heard;
    bool late;
  } cases[] = {
      {"stamped before, heard after", 980, 1050, true},
      {"stamped while they went, heard after", 1010, 1030, true},
      {"stamped and heard while they went", 1005, 1015, true},
      {"heard before they went: the wait knew", 900, 990, false},
      {"stamped after they went", 1030, 1060, false},
  };
  for (const auto& c : cases) {
    ShortcutPressLog log;
    log.record(c.stamped * millis, c.heard * millis);
    EXPECT_EQ(log.heardLate(1000 * millis, 1020 * millis), c.late) << c.name;
  }
  EXPECT_FALSE(ShortcutPressLog().heardLate(0, 1020 * millis)) << "nothing pressed";
}

TEST(ShortcutPressLog, OnlyTheLastSecondsAreKept) {
  ShortcutPressLog log;
  log.record(980 * millis, 1050 * millis);
  log.record(2000 * millis, 1050 * millis + ShortcutPressLog::keptNs);
  EXPECT_TRUE(log.heardLate(1000 * millis, 1020 * millis));
  log.record(3000 * millis, 1051 * millis + ShortcutPressLog::keptNs);
  EXPECT_FALSE(log.heardLate(1000 * millis, 1020 * millis)) << "a press long gone";
}

} // namespace
} // namespace orv
