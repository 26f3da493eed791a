// Spoken days, clock times and lengths against a fixed reference, in the zone of each row.
#include "app/meetings/actions/SpokenTimeParser.h"
#include "app/meetings/actions/MeetingActionRunner.h"
#include "app/meetings/actions/tests/LocalClockText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace orv;

namespace {

// Sets TZ for one scope and puts the old value back.
class ZoneForSpokenTimes {
public:
  explicit ZoneForSpokenTimes(const char* zone) {
    if (const char* old = std::getenv("TZ"))
      saved_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneForSpokenTimes() {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

private:
  std::optional<std::string> saved_;
};

// Thursday 17 December 2026, 10:00 UTC.
const WallTime spokenReference = std::chrono::system_clock::from_time_t(1797501600);

// "Wed 03 Mar 2027 09:00": a local moment with its month and year.
std::string localDateText(WallTime t) {
  const std::time_t s = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&s, &local);
  char text[40];
  std::strftime(text, sizeof text, "%a %d %b %Y %H:%M", &local);
  return text;
}

} // namespace

TEST(SpokenTimeParser, FindsDaysTimesAndLengths) {
  struct Row {
    const char* zone;
    std::vector<std::string> texts;
    std::optional<std::string> at; // local "Www dd hh:mm"
    bool explicitTime = false;
    double duration = 0;
    std::string matched = "";
  } rows[] = {
      {"UTC", {}, std::nullopt},
      {"UTC", {"", "  \n\t "}, std::nullopt},
      {"UTC", {"tomorrow", "friday at 3 pm"}, "Fri 18 15:00", true, 0, "friday at 3 pm"},
      {"UTC", {"on Monday", "Tuesday"}, "Mon 21 00:00", false, 0, "Monday"},
      {"UTC", {"call at 3.30"}, "Thu 17 15:30", true, 0, "3.30"},
      {"UTC", {"call at 3:30 p.m."}, "Thu 17 15:30", true, 0, "3:30 p.m."},
      {"UTC", {"3 p.m. sharp"}, "Thu 17 15:00", true, 0, "3 p.m."},
      {"UTC", {"lunch at noon"}, "Thu 17 12:00", true, 0, "noon"},
      {"UTC", {"drinks tonight"}, "Thu 17 20:00", true, 0, "tonight"},
      {"UTC", {"Friday"}, "Fri 18 00:00", false, 0, "Friday"},
      {"UTC", {"thursday"}, "Thu 17 00:00", false, 0, "thursday"},
      {"UTC", {"next Thursday"}, "Thu 24 00:00", false, 0, "next Thursday"},
      {"UTC", {"next Friday at 9am"}, "Fri 18 09:00", true, 0, "next Friday at 9am"},
      {"UTC",
       {"tomorrow at 10:00 for 45 minutes"},
       "Fri 18 10:00",
       true,
       2700,
       "tomorrow at 10:00 for 45 minutes"},
      {"UTC",
       {"today at 4pm, half an hour"},
       "Thu 17 16:00",
       true,
       1800,
       "today at 4pm, half an hour"},
      {"UTC", {"tomorrow for 2 hours"}, "Fri 18 00:00", false, 7200, "tomorrow for 2 hours"},
      // A time-of-day word outside the found phrase, and a plural, do not count.
      {"UTC", {"tomorrow, in the mornings"}, "Fri 18 00:00", false, 0, "tomorrow"},
      {"UTC", {"every morning", "soon", "13 pm", "25:70"}, std::nullopt},
      // The same moment seen from other zones.
      {"Asia/Tokyo", {"tomorrow at 8:15"}, "Fri 18 08:15", true, 0, "tomorrow at 8:15"},
      {"America/Los_Angeles", {"today"}, "Thu 17 00:00", false, 0, "today"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.zone + std::string(" ") +
                 (row.texts.empty() ? std::string("(none)") : row.texts.back()));
    ZoneForSpokenTimes zone(row.zone);
    const auto found = SpokenTimeParser::detect(row.texts, spokenReference);
    ASSERT_EQ(found.has_value(), row.at.has_value());
    if (!found)
      continue;
    EXPECT_EQ(test::localClockText(found->date), *row.at);
    EXPECT_EQ(found->hasExplicitTime, row.explicitTime);
    EXPECT_EQ(found->duration, row.duration);
    EXPECT_EQ(found->matchedText, row.matched);
  }
}

// What people say every day, said on Thursday 17 December 2026 at 10:00: the date carries the
// time the words say; the flag is the time-of-day pattern's answer on the matched phrase, so a
// clock said without am, pm or a part of the day leaves it to the caller.
TEST(SpokenTimeParser, EverydayPhrasesCarryTheTimeTheWordsSay) {
  ZoneForSpokenTimes zone("UTC");
  struct Row {
    const char* said;
    const char* at; // local "Www dd Mon yyyy hh:mm"; "" when nothing is found
    bool explicitTime;
    double duration;
    const char* matched;
  } rows[] = {
      {"call at 3", "Thu 17 Dec 2026 15:00", false, 0, "at 3"},
      {"call at three", "Thu 17 Dec 2026 15:00", false, 0, "at three"},
      {"meet at 10, then lunch", "Thu 17 Dec 2026 10:00", false, 0, "at 10"},
      {"around 8 tomorrow", "Fri 18 Dec 2026 08:00", false, 0, "around 8 tomorrow"},
      {"at 9 on Friday", "Fri 18 Dec 2026 09:00", false, 0, "at 9 on Friday"},
      {"three thirty pm", "Thu 17 Dec 2026 15:30", false, 0, "three thirty pm"},
      {"five fifteen", "Thu 17 Dec 2026 17:15", false, 0, "five fifteen"},
      {"tomorrow at eleven o'clock", "Fri 18 Dec 2026 11:00", true, 0,
       "tomorrow at eleven o'clock"},
      {"half past two", "Thu 17 Dec 2026 14:30", false, 0, "half past two"},
      {"quarter to five", "Thu 17 Dec 2026 16:45", false, 0, "quarter to five"},
      {"quarter to 5 pm", "Thu 17 Dec 2026 16:45", true, 0, "quarter to 5 pm"},
      {"ten past nine in the morning", "Thu 17 Dec 2026 09:10", true, 0,
       "ten past nine in the morning"},
      {"at 3 in the afternoon", "Thu 17 Dec 2026 15:00", true, 0, "at 3 in the afternoon"},
      {"3:30 in the afternoon", "Thu 17 Dec 2026 15:30", true, 0, "3:30 in the afternoon"},
      {"at 9 tonight", "Thu 17 Dec 2026 21:00", true, 0, "at 9 tonight"},
      {"tomorrow morning", "Fri 18 Dec 2026 09:00", true, 0, "tomorrow morning"},
      {"tomorrow afternoon", "Fri 18 Dec 2026 14:00", true, 0, "tomorrow afternoon"},
      {"Friday evening for an hour", "Fri 18 Dec 2026 18:00", true, 3600,
       "Friday evening for an hour"},
      {"this afternoon", "Thu 17 Dec 2026 14:00", true, 0, "this afternoon"},
      {"next month", "Sun 17 Jan 2027 00:00", false, 0, "next month"},
      {"this weekend", "Sat 19 Dec 2026 00:00", false, 0, "this weekend"},
      {"next weekend", "Sat 26 Dec 2026 00:00", false, 0, "next weekend"},
      {"by the end of the week", "Fri 18 Dec 2026 00:00", false, 0, "the end of the week"},
      {"end of next week", "Fri 25 Dec 2026 00:00", false, 0, "end of next week"},
      {"end of the month", "Thu 31 Dec 2026 00:00", false, 0, "end of the month"},
      // Numbers that are counts, not clocks.
      {"look at 3 options", "", false, 0, ""},
      {"five to ten people", "", false, 0, ""},
      {"at one point we agreed", "", false, 0, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.said);
    const auto found = SpokenTimeParser::detect({row.said}, spokenReference);
    ASSERT_EQ(found.has_value(), *row.at != 0);
    if (!found)
      continue;
    EXPECT_EQ(localDateText(found->date), row.at);
    EXPECT_EQ(found->hasExplicitTime, row.explicitTime);
    EXPECT_EQ(found->duration, row.duration);
    EXPECT_EQ(found->matchedText, row.matched);
  }
}

TEST(SpokenTimeParser, RelativeDaysFollowTheReferenceAcrossAChangeOfClock) {
  ZoneForSpokenTimes zone("Europe/Berlin");
  // Saturday 28 March 2026, 12:00 local; the clocks go forward that night.
  const WallTime saturday = std::chrono::system_clock::from_time_t(1774695600);
  auto found = SpokenTimeParser::detect({"tomorrow at 9:00"}, saturday);
  ASSERT_TRUE(found);
  EXPECT_EQ(test::localClockText(found->date), "Sun 29 09:00");
  EXPECT_EQ(std::chrono::system_clock::to_time_t(found->date), 1774767600);
  // A reference one day earlier moves the same words back one day.
  found = SpokenTimeParser::detect({"tomorrow at 9:00"}, saturday - std::chrono::hours(24));
  ASSERT_TRUE(found);
  EXPECT_EQ(test::localClockText(found->date), "Sat 28 09:00");
}

// Calendar dates, days counted from today and times counted from now, as an event's time slot
// gets them: the start, the length in minutes, and whether the start is only a day (09:00 then).
TEST(SpokenTimeParser, CalendarDatesRelativeDaysAndLengthsPlaceTheEvent) {
  ZoneForSpokenTimes zone("UTC");
  struct Row {
    const char* said;
    const char* start;
    int minutes;
    bool dayOnly;
    const char* matched; // "" when nothing is found
  } rows[] = {
      {"by March 3", "Wed 03 Mar 2027 09:00", 60, true, "March 3"},
      {"on the 14th", "Thu 14 Jan 2027 09:00", 60, true, "on the 14th"},
      {"on the 31st", "Thu 31 Dec 2026 09:00", 60, true, "on the 31st"},
      {"14 March", "Sun 14 Mar 2027 09:00", 60, true, "14 March"},
      {"the 3rd of March at 10am", "Wed 03 Mar 2027 10:00", 60, false, "the 3rd of March at 10am"},
      {"Mar. 3rd, 2027", "Wed 03 Mar 2027 09:00", 60, true, "Mar. 3rd, 2027"},
      {"May 5th", "Wed 05 May 2027 09:00", 60, true, "May 5th"},
      {"December 17", "Thu 17 Dec 2026 17:00", 60, true, "December 17"}, // today counts
      {"December 16", "Thu 16 Dec 2027 09:00", 60, true, "December 16"}, // passed: next year
      {"Feb 29", "Tue 29 Feb 2028 09:00", 60, true, "Feb 29"},           // the next leap year
      {"3/14", "Sun 14 Mar 2027 09:00", 60, true, "3/14"},
      {"14/3/2027", "Sun 14 Mar 2027 09:00", 60, true, "14/3/2027"},
      {"March 3, 2027 at 2:30 pm for 45 minutes", "Wed 03 Mar 2027 14:30", 45, false,
       "March 3, 2027 at 2:30 pm for 45 minutes"},
      {"in two hours", "Thu 17 Dec 2026 12:00", 60, false, "in two hours"},
      {"in 45 minutes", "Thu 17 Dec 2026 10:45", 60, false, "in 45 minutes"},
      {"in half an hour for two hours", "Thu 17 Dec 2026 10:30", 120, false,
       "in half an hour for two hours"},
      {"next week", "Thu 24 Dec 2026 09:00", 60, true, "next week"},
      {"in a week", "Thu 24 Dec 2026 09:00", 60, true, "in a week"},
      {"in a fortnight", "Thu 31 Dec 2026 09:00", 60, true, "in a fortnight"},
      {"the week after next", "Thu 31 Dec 2026 09:00", 60, true, "the week after next"},
      {"a fortnight from Friday", "Fri 01 Jan 2027 09:00", 60, true, "a fortnight from Friday"},
      // Today's 09:00 has gone by at 10:00: a day said alone starts at the working day's end.
      {"by end of day", "Thu 17 Dec 2026 17:00", 60, true, "end of day"},
      {"before the end of the day", "Thu 17 Dec 2026 17:00", 60, true, "the end of the day"},
      {"in 3 days at 4 pm", "Sun 20 Dec 2026 16:00", 60, false, "in 3 days at 4 pm"},
      {"the day after tomorrow", "Sat 19 Dec 2026 09:00", 60, true, "the day after tomorrow"},
      {"tomorrow at 9:00 for an hour and a half", "Fri 18 Dec 2026 09:00", 90, false,
       "tomorrow at 9:00 for an hour and a half"},
      {"next Thursday at 3pm for two hours", "Thu 24 Dec 2026 15:00", 120, false,
       "next Thursday at 3pm for two hours"},
      // Counted from a named day: the count is added to that day, not dropped.
      {"a week from tomorrow", "Fri 25 Dec 2026 09:00", 60, true, "a week from tomorrow"},
      {"a week from today", "Thu 24 Dec 2026 09:00", 60, true, "a week from today"},
      {"two days from today", "Sat 19 Dec 2026 09:00", 60, true, "two days from today"},
      {"three days from now", "Sun 20 Dec 2026 09:00", 60, true, "three days from now"},
      {"two weeks from now", "Thu 31 Dec 2026 09:00", 60, true, "two weeks from now"},
      {"a month from now", "Sun 17 Jan 2027 09:00", 60, true, "a month from now"},
      {"in two months", "Wed 17 Feb 2027 09:00", 60, true, "in two months"},
      {"a week from Friday at 2 pm", "Fri 25 Dec 2026 14:00", 60, false,
       "a week from Friday at 2 pm"},
      {"a week from next Thursday", "Thu 31 Dec 2026 09:00", 60, true, "a week from next Thursday"},
      {"a week from tonight", "Thu 24 Dec 2026 20:00", 60, false, "a week from tonight"},
      {"two hours from now", "Thu 17 Dec 2026 12:00", 60, false, "two hours from now"},
      {"half an hour from now", "Thu 17 Dec 2026 10:30", 60, false, "half an hour from now"},
      {"a couple of days from now at 11am", "Sat 19 Dec 2026 11:00", 60, false,
       "a couple of days from now at 11am"},
      // No such day, and no date at all: the placeholder slot of tomorrow. A count from
      // something that is no day is a distance or a span, not a time.
      {"April 31", "Fri 18 Dec 2026 09:00", 60, true, ""},
      {"you may want to", "Fri 18 Dec 2026 09:00", 60, true, ""},
      {"ten minutes from the station", "Fri 18 Dec 2026 09:00", 60, true, ""},
      {"two weeks from the launch", "Fri 18 Dec 2026 09:00", 60, true, ""},
      {"three days from here", "Fri 18 Dec 2026 09:00", 60, true, ""},
      {"a month from the report", "Fri 18 Dec 2026 09:00", 60, true, ""},
      {"an hour from the airport", "Fri 18 Dec 2026 09:00", 60, true, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.said);
    const auto found = SpokenTimeParser::detect({row.said}, spokenReference);
    EXPECT_EQ(found ? found->matchedText : "", row.matched);
    MeetingAction action{"Planning", MeetingAction::App::calendar};
    action.whenHint = row.said;
    const auto slot = MeetingActionRunner::schedule(action, spokenReference);
    EXPECT_EQ(localDateText(slot.start), row.start);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::minutes>(slot.end - slot.start).count(),
              row.minutes);
    EXPECT_EQ(slot.isPlaceholder, row.dayOnly);
  }
  // Past the working day's end too, it is the next whole hour: never a time gone by.
  MeetingAction late{"Planning", MeetingAction::App::calendar};
  late.whenHint = "by end of day";
  const auto slot =
      MeetingActionRunner::schedule(late, spokenReference + std::chrono::minutes(8 * 60 + 20));
  EXPECT_EQ(localDateText(slot.start), "Thu 17 Dec 2026 19:00");
  EXPECT_TRUE(slot.isPlaceholder);
}

// Numbers that count something are no clock, and an hour with minutes follows the rule of an
// hour said alone: without am, pm or a part of the day it is the working day's.
TEST(SpokenTimeParser, NumbersAreNoClockAndPlainHoursAreTheWorkingDays) {
  ZoneForSpokenTimes zone("UTC");
  struct Row {
    const char* said;
    const char* at; // local "Www dd Mon yyyy hh:mm"; "" when nothing is found
    bool explicitTime;
    const char* matched;
  } rows[] = {
      {"the budget went up 4.50 percent", "", false, ""},
      {"version 2.10 ships", "", false, ""},
      {"room 4.12", "", false, ""},
      {"the rate moved to 4.50%", "", false, ""},
      {"release 1.2.10 at last", "", false, ""},
      {"meet in room 4.12 tomorrow", "Fri 18 Dec 2026 00:00", false, "tomorrow"},
      {"2:15", "Thu 17 Dec 2026 14:15", true, "2:15"},
      {"tomorrow at 4.50", "Fri 18 Dec 2026 16:50", true, "tomorrow at 4.50"},
      {"Friday at 2", "Fri 18 Dec 2026 14:00", false, "Friday at 2"},
      {"Friday at 2:15", "Fri 18 Dec 2026 14:15", true, "Friday at 2:15"},
      {"tomorrow at 3:30", "Fri 18 Dec 2026 15:30", true, "tomorrow at 3:30"},
      {"tomorrow at 9:30", "Fri 18 Dec 2026 09:30", true, "tomorrow at 9:30"},
      {"at 07:30 tomorrow", "Fri 18 Dec 2026 07:30", true, "07:30 tomorrow"},
      {"Friday at 2:15 in the morning", "Fri 18 Dec 2026 02:15", true,
       "Friday at 2:15 in the morning"},
      {"call Sam at 3 about the budget", "Thu 17 Dec 2026 15:00", false, "at 3"},
      {"in a couple of hours", "Thu 17 Dec 2026 12:00", true, "in a couple of hours"},
      {"in a few days", "Sun 20 Dec 2026 00:00", false, "in a few days"},
      {"revisit it in March", "Mon 01 Mar 2027 00:00", false, "in March"},
      {"during May 2028", "Mon 01 May 2028 00:00", false, "during May 2028"},
      {"finish it in December", "Thu 17 Dec 2026 00:00", false, "in December"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.said);
    const auto found = SpokenTimeParser::detect({row.said}, spokenReference);
    ASSERT_EQ(found.has_value(), *row.at != 0);
    if (!found)
      continue;
    EXPECT_EQ(localDateText(found->date), row.at);
    EXPECT_EQ(found->hasExplicitTime, row.explicitTime);
    EXPECT_EQ(found->matchedText, row.matched);
  }
}
