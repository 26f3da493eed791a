/*
 * Checks two helpers used when a meeting note is finished: one turns a proposed title into a
 * usable one or refuses it, the other records note ids in a backlog kept in the settings. The
 * title cases are plain values, while the backlog test works on a real settings file in a
 * temporary folder.
 */
#include "app/meetings/MeetingNoteFinishing.h"

#include "base/SettingsStore.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

TEST(MeetingNoteFinishingTest, usableMeetingTitleTable) {
  struct Case {
    std::optional<std::string> proposed;
    std::optional<std::string> calendar;
    std::optional<std::string> before;
    std::optional<std::string> expected;
  };
  const std::string hundred(100, 'x');
  // White space, surrounding quotes and a final full stop are removed first. The bare word
  // "Meeting" is refused in either case shown, but "Team meeting" passes. A title equal to the
  // calendar's or the earlier one is refused after the same tidying, yet "weekly sync" differs by
  // case and does not block "Weekly sync".
  const std::vector<Case> cases{
      {"'Weekly sync.'", std::nullopt, std::nullopt, "Weekly sync"},
      {" \"Launch\"\n", std::nullopt, std::nullopt, "Launch"},
      {"Meeting", std::nullopt, std::nullopt, std::nullopt},
      {"MEETING.", std::nullopt, std::nullopt, std::nullopt},
      {"   ", std::nullopt, std::nullopt, std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {"Weekly sync", "'Weekly sync.'", std::nullopt, std::nullopt},
      {"Weekly sync", std::nullopt, " Weekly sync ", std::nullopt},
      {"Weekly sync", "weekly sync", std::nullopt, "Weekly sync"},
      {"Team meeting", std::nullopt, std::nullopt, "Team meeting"},
      {hundred, std::nullopt, std::nullopt, std::string(80, 'x')},
      {"Q3 v1.2 plan", std::nullopt, std::nullopt, "Q3 v1.2 plan"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(usableMeetingTitle(c.proposed, c.calendar, c.before), c.expected)
        << c.proposed.value_or("(none)");
  std::string wide;
  for (int i = 0; i < 90; ++i)
    wide += "é";
  // Each "é" takes two bytes in UTF-8, so the cut to 80 characters leaves 160 bytes and splits no
  // letter.
  EXPECT_EQ(usableMeetingTitle(wide, std::nullopt, std::nullopt)->size(), 160u)
      << "80 characters, not bytes";
}

TEST(MeetingNoteFinishingTest, backlogKeepsOneCopyAndMendsAMistypedValue) {
  test::TempFolder folder;
  SettingsStore settings{folder / "settings.json"};
  addToMeetingSummaryBacklog(settings, 7);
  addToMeetingSummaryBacklog(settings, 3);
  addToMeetingSummaryBacklog(settings, 7);
  auto ids = settings.integerList("meetingSummaryBacklog");
  ASSERT_TRUE(ids);
  // Sorted because the order of the backlog is not part of what is checked.
  std::sort(ids->begin(), ids->end());
  EXPECT_EQ(*ids, (std::vector<std::int64_t>{3, 7}));

  settings.set("meetingSummaryBacklog", std::string("not a list"));
  // Text under the key is replaced by a fresh list holding just the new id.
  addToMeetingSummaryBacklog(settings, 9);
  EXPECT_EQ(settings.integerList("meetingSummaryBacklog"), (std::vector<std::int64_t>{9}));

  // A second store opened on the same file, while the first is still alive, shows that the change
  // has already reached the disk.
  SettingsStore reread{folder / "settings.json"};
  EXPECT_EQ(reread.integerList("meetingSummaryBacklog"), (std::vector<std::int64_t>{9}));
}

} // namespace
