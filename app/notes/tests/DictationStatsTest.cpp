// Statistics over notes in Pacific/Auckland, whose daylight saving time ended on 5 April 2026
// (a day of 25 hours), so that every day step has to be a calendar step.
#include "app/notes/DictationStats.h"
#include "app/notes/StatsFigures.h"
#include "base/InternetDateTime.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace orv {
namespace {

// Auckland is 12 or 13 hours ahead of UTC, so the local date often differs from the UTC one: 20:00
// UTC on 5 April is already 08:00 on 6 April there.
constexpr const char* kZone = "Pacific/Auckland";
using Range = DictationStats::Range;

// The parsed value is a count of seconds that may have a fraction, and the cast cuts it to the
// ticks of WallTime.
WallTime statsInstant(const std::string& text) {
  return WallTime(std::chrono::duration_cast<WallTime::duration>(
      std::chrono::duration<double>(parseInternetDateTime(text).value())));
}

// Monday 6 April 2026, 10:00 in Auckland (NZST, +12:00).
const WallTime kNow = statsInstant("2026-04-06T10:00:00+12:00");

// Only these three fields are set. With no enhanced text, the words are counted in the transcript.
Note statsNote(const std::string& createdAt, const std::string& text,
               std::optional<double> duration = std::nullopt) {
  Note n;
  n.createdAt = createdAt;
  n.transcript = text;
  n.durationSeconds = duration;
  return n;
}

// Midnight UTC of the date `daysAgo` days before 6 April 2026: noon or 1 pm of that same date
// in Auckland.
std::string statsDaysAgo(int daysAgo) {
  using namespace std::chrono;
  // The subtraction is done on a count of days and then turned back into a date, so months and
  // years roll over: 20 days ago is 17 March 2026 and 100 days ago is 27 December 2025. For 0 the
  // result is noon in Auckland, two hours after kNow, and the tests still expect such a note to
  // count: the cut for future notes falls at the end of the local day, not at the present instant.
  const year_month_day date{sys_days{year{2026} / April / 6} - days{daysAgo}};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT00:00:00Z", int(date.year()),
                unsigned(date.month()), unsigned(date.day()));
  return text;
}

// The instant and the zone are fixed, so the results do not depend on the clock or zone of the
// machine.
DictationStats statsOf(const std::vector<Note>& notes, Range range = Range::month) {
  return DictationStats::build(notes, range, kNow, kZone);
}

TEST(DictationStats, EmptyRangesHaveTheirDaysAndNothingElse) {
  // Without notes, the all-time range has no oldest day to start from and shrinks to today alone.
  for (auto [range, days] :
       {std::pair{Range::week, 7}, {Range::month, 30}, {Range::quarter, 90}, {Range::all, 1}}) {
    SCOPED_TRACE(std::string(rawValue(range)));
    auto stats = statsOf({}, range);
    ASSERT_EQ(stats.days.size(), size_t(days));
    // The last day is today, dated by its local midnight.
    EXPECT_EQ(stats.days.back().date, statsInstant("2026-04-06T00:00:00+12:00"));
    EXPECT_EQ(stats.totalWords + stats.totalNotes + stats.measuredNoteCount +
                  stats.estimatedNoteCount + stats.currentStreak,
              0);
    EXPECT_EQ(stats.spokenSeconds, 0);
  }
  EXPECT_FALSE(fromRawValue<Range>("year"));
  EXPECT_EQ(fromRawValue<Range>("quarter"), Range::quarter);
}

TEST(DictationStats, WordsAreCountedBetweenPlainSpacesOnly) {
  struct WordCase {
    std::optional<std::string> enhanced;
    std::string transcript;
    int64_t words;
  };
  // An enhanced text that is present but empty still wins over the transcript, hence 0 words in
  // the first case. Runs of spaces and spaces at the ends add nothing, and a newline or tab does
  // not separate words. The last literal is split because a hex escape would otherwise take the
  // following b as one more digit.
  const WordCase cases[] = {
      {"", "three words here", 0},
      {std::nullopt, "  two   words ", 2},
      {std::nullopt, "one\nword\tonly", 1},
      {"Caf\xC3\xA9 ol\xC3\xA9", "x", 2},
      {std::nullopt,
       "a \xCC\x81"
       "b",
       1}, // a space carrying an accent joins the words
  };
  for (const auto& c : cases) {
    Note n = statsNote("2026-04-06T09:00:00Z", c.transcript);
    n.enhancedText = c.enhanced;
    EXPECT_EQ(DictationStats::noteWordCount(n), c.words) << c.transcript;
  }
}

// Two of the five notes count. A time without a zone and a date without a time name no instant, so
// both are dropped. The last note is at 12:30 UTC on 6 April, so only its local date, 7 April,
// puts it in the future.
TEST(DictationStats, UnusableDatesAndFutureNotesCountNowhere) {
  auto stats =
      statsOf({statsNote("2026-04-06T08:00:00.250+12:00", "one two"),
               statsNote("2026-04-05T20:00:00Z", "three"), // 6 April, 08:00 here
               statsNote("2026-04-06T08:00:00", "no zone"), statsNote("2026-04-06", "date alone"),
               statsNote("2026-04-07T00:30:00+12:00", "tomorrow here")});
  EXPECT_EQ(stats.totalNotes, 2);
  EXPECT_EQ(stats.totalWords, 3);
  EXPECT_EQ(stats.days.back().notes, 2); // two notes of one day make one day
  EXPECT_EQ(stats.currentStreak, 1);
}

TEST(DictationStats, TheStreakRunsOverAllHistoryAcrossTheClockChange) {
  struct StreakCase {
    std::vector<int> daysAgo;
    Range range;
    int64_t streak;
  };
  // Today may still be empty without breaking the streak: notes 1 and 2 days ago give 2. A note 2
  // days ago alone gives 0, because yesterday was missed as well.
  const StreakCase cases[] = {
      {{0, 1, 3}, Range::month, 2},
      {{1, 2}, Range::month, 2},
      {{2}, Range::month, 0},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, Range::week, 10}, // days outside the range still count
  };
  for (const auto& c : cases) {
    // This note is added to every case to show that a day needs words. If it counted, the first
    // case would run over days 0, 1, 2 and 3 and give 4 instead of 2.
    std::vector<Note> notes{statsNote(statsDaysAgo(2), "")}; // no words: not active
    for (int d : c.daysAgo)
      notes.push_back(statsNote(statsDaysAgo(d), "said something"));
    EXPECT_EQ(statsOf(notes, c.range).currentStreak, c.streak)
        << ::testing::PrintToString(c.daysAgo);
  }
}

TEST(DictationStats, SpeakingTimeIsMeasuredOrEstimatedAtTheMeasuredPace) {
  // 100 words in 60 s set the pace to 100 a minute: 50 words without a length take 30 s.
  std::string hundred, fifty;
  // Each string gets 50 words here, and the line after the loop brings the longer one to 100. The
  // trailing space adds no word.
  for (int i = 0; i < 100; ++i)
    (i < 50 ? fifty : hundred) += "w ";
  hundred += fifty;
  auto paced = statsOf({statsNote(statsDaysAgo(1), hundred, 60.0),
                        statsNote(statsDaysAgo(0), fifty, std::nullopt),
                        statsNote(statsDaysAgo(0), "", 30.0)});
  // The 30 s are the estimate for the 50 words, 50 / 100 * 60. The wordless note brings a length
  // of 30 s too, but it is left out of the time and of both the measured and the estimated counts;
  // otherwise today would show 60.
  EXPECT_DOUBLE_EQ(paced.days.back().spokenSeconds, 30);
  EXPECT_EQ(paced.days.back().notes, 2); // the empty note counts as a note, with no time
  EXPECT_EQ(paced.measuredNoteCount, 1);
  EXPECT_EQ(paced.estimatedNoteCount, 1);
  EXPECT_EQ(paced.totalNotes, 3);
  EXPECT_DOUBLE_EQ(paced.spokenSeconds, 90);

  // A length that is zero, negative or not finite is treated like a missing one. With no measured
  // note left, the pace falls back to 130 words a minute, and 50 words take about 23.08 s.
  for (double unusable : {0.0, -5.0, std::nan(""), double(INFINITY)}) {
    auto estimated = statsOf({statsNote(statsDaysAgo(0), fifty, unusable)});
    EXPECT_NEAR(estimated.spokenSeconds, 50.0 / 130 * 60, 1e-9) << unusable;
    EXPECT_EQ(estimated.measuredNoteCount, 0);
    EXPECT_EQ(estimated.estimatedNoteCount, 1);
  }
  // A measured note outside the range leaves the pace at 130.
  auto outside = statsOf(
      {statsNote(statsDaysAgo(20), hundred, 60.0), statsNote(statsDaysAgo(0), fifty)}, Range::week);
  // The week covers 7 days, so the note from 20 days ago is not in it. Had its pace of 100 been
  // used, the result would be 30 s.
  EXPECT_NEAR(outside.spokenSeconds, 50.0 / 130 * 60, 1e-9);
}

TEST(DictationStats, AllTimeRunsFromTheOldestNoteThroughDaylightSavingChanges) {
  auto stats =
      statsOf({statsNote(statsDaysAgo(100), "old"), statsNote(statsDaysAgo(0), "new")}, Range::all);
  // The oldest day and today are both included, hence 101 days for a note 100 days old.
  ASSERT_EQ(stats.days.size(), 101u);
  EXPECT_EQ(stats.days.front().words, 1);
  EXPECT_EQ(stats.days.back().words, 1);
  // December is in summer time, so this midnight has the offset +13:00, while today's has +12:00.
  EXPECT_EQ(stats.days.front().date, statsInstant("2025-12-27T00:00:00+13:00"));
  // Every day starts at local midnight: 24 hours apart, 25 across the end of summer time.
  for (size_t i = 1; i < stats.days.size(); ++i) {
    // The dates are instants, so their difference is the real length of the earlier day. The 25
    // hours show up at 6 April because that step spans 5 April, the day on which the clocks went
    // back.
    const auto hours =
        std::chrono::duration_cast<std::chrono::hours>(stats.days[i].date - stats.days[i - 1].date);
    EXPECT_EQ(hours.count(),
              stats.days[i].date == statsInstant("2026-04-06T00:00:00+12:00") ? 25 : 24)
        << i;
  }
}

TEST(DictationStats, CumulativePointsAddSpeakingAndTypingMinutes) {
  DictationStats stats;
  // Each day holds its date, words, notes and spoken seconds. The totals stay at zero, so the
  // points can come only from the days. Speaking gives 30 / 60 = 0.5 and then 0.5 + 60 / 60 = 1.5;
  // typing at 40 words a minute gives 40 / 40 = 1 and then 1 + 80 / 40 = 3.
  stats.days = {{kNow, 40, 1, 30}, {kNow, 80, 1, 60}};
  auto points = stats.cumulativePoints();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_DOUBLE_EQ(points[0].spokenMinutes, 0.5);
  EXPECT_DOUBLE_EQ(points[0].typedMinutes, 1.0);
  EXPECT_DOUBLE_EQ(points[1].spokenMinutes, 1.5);
  EXPECT_DOUBLE_EQ(points[1].typedMinutes, 3.0);
  EXPECT_TRUE(DictationStats{}.cumulativePoints().empty());
}

TEST(StatsFigures, DurationTexts) {
  // Seconds are rounded first and the minutes are then cut: 59.5 becomes 60 s and reads 1m, while
  // 3599 stays at 59m. A positive time that rounds to zero, such as 0.4, must still not read 0m.
  // The huge value is held to the largest signed 64-bit count of seconds, 9223372036854775807,
  // which is 2562047788015215 hours and 30 minutes.
  const std::pair<double, const char*> cases[] = {
      {0, "0m"},
      {-3, "0m"},
      {std::nan(""), "0m"},
      {0.4, "less than a minute"},
      {59.4, "less than a minute"},
      {59.5, "1m"},
      {3599, "59m"},
      {3600, "1h"},
      {3659, "1h"},
      {3660, "1h 1m"},
      {1e300, "2562047788015215h 30m"},
  };
  for (auto [seconds, text] : cases)
    EXPECT_EQ(StatsFigures::durationText(seconds), text) << seconds;
}

TEST(StatsFigures, CardsAndMethodNoteFollowTheStatistics) {
  // This sentence opens the method note in every state, and what follows it depends on how many
  // notes were measured or estimated.
  const std::string first = "Typing is estimated at 40 words/min. Comparison covers recording "
                            "time, excluding processing and editing.";
  // With no words and no time, the speed must read 0 and not come from a division by zero.
  DictationStats none;
  auto empty = StatsFigures::of(none);
  EXPECT_EQ(empty.timeSaved, "0m");
  EXPECT_EQ(empty.speed, "0 wpm");
  EXPECT_EQ(empty.speedCaption, "Record a note to begin");
  EXPECT_EQ(empty.streak, "0 days");
  EXPECT_EQ(empty.methodNote, first);
  EXPECT_FALSE(empty.hasWords);

  DictationStats s;
  s.totalWords = 40; // one minute of typing
  // Two minutes of speech against one of typing would save minus one minute, and 40 words in 2
  // minutes make 20 a minute.
  s.spokenSeconds = 120;
  s.measuredNoteCount = 1;
  s.currentStreak = 1;
  auto slow = StatsFigures::of(s);
  EXPECT_EQ(slow.timeSaved, "0m"); // never negative
  EXPECT_EQ(slow.speed, "20 wpm");
  EXPECT_EQ(slow.speedCaption, "Based on recordings");
  EXPECT_EQ(slow.streak, "1 day");
  EXPECT_EQ(slow.methodNote, first + " Recording time and pace use your recorded durations.");
  EXPECT_EQ(slow.chartAccessibilityValue,
            "With Orvindle: 2m. Without Orvindle: 1m, estimated at 40 words per minute.");

  // The 120 s from above still apply, so the pace is 251 / 2 = 125.5, which rounds up to 126.
  // Estimated notes among the measured ones are enough to change the caption to an estimate.
  s.totalWords = 251; // 125.5 words a minute
  s.estimatedNoteCount = 2;
  s.measuredNoteCount = 3;
  s.currentStreak = 2;
  auto mixed = StatsFigures::of(s);
  EXPECT_EQ(mixed.speed, "126 wpm");
  EXPECT_EQ(mixed.speedCaption, "Estimated pace");
  EXPECT_EQ(mixed.streak, "2 days");
  EXPECT_EQ(mixed.methodNote,
            first + " 3 recording times measured; 2 estimated using your measured pace.");

  // No recorded lengths at all: the default pace shows, and the note says so.
  auto estimated = DictationStats::build({statsNote(statsDaysAgo(0), "one two three four five")},
                                         Range::week, kNow, kZone);
  // Five words at the default pace take about 2.3 s, and dividing them by that time gives back the
  // 130. These statistics come from build, so this also checks that its counts lead to the right
  // wording.
  auto figures = StatsFigures::of(estimated);
  EXPECT_EQ(figures.speed, "130 wpm");
  EXPECT_EQ(figures.speedCaption, "Estimated pace");
  EXPECT_EQ(figures.methodNote, first + " Recording times and pace are estimated at 130 words/min "
                                        "because these notes have no recording duration.");
}

// A missing value and an unknown one both fall back to the month, so a stored setting that cannot
// be read still gives a usable range.
TEST(StatsFigures, AnUnknownStoredRangeReadsAsThirtyDays) {
  EXPECT_EQ(StatsFigures::rangeFromStored(std::nullopt), Range::month);
  EXPECT_EQ(StatsFigures::rangeFromStored("fortnight"), Range::month);
  EXPECT_EQ(StatsFigures::rangeFromStored("all"), Range::all);
}

} // namespace
} // namespace orv
