#include "app/meetings/actions/SpokenTimeParser.h"
#include "app/meetings/actions/LocalCalendar.h"

#include "base/IcuRegex.h"
#include "base/TextFolding.h"
#include "base/UnicodeText.h"

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace orv {
namespace {

const IcuRegex& spokenDayPattern() {
  static const IcuRegex regex = IcuRegex::compile(
      "\\b(?:(next|this)\\s+)?(today|tonight|tomorrow|monday|tuesday|wednesday|thursday|friday|"
      "saturday|sunday)\\b",
      IcuRegex::caseInsensitive);
  return regex;
}

// noon | 3:30, 3.30 (am/pm optional) | 3 pm, 3 p.m., 3 o'clock
const IcuRegex& spokenClockPattern() {
  static const IcuRegex regex = IcuRegex::compile(
      "\\b(?:(noon|midday|midnight)|(\\d{1,2})\\s*[:.]\\s*(\\d{2})(?:\\s*([ap])\\.?\\s*m\\b\\.?)?|"
      "(\\d{1,2})(?:\\s*o'?clock|\\s*([ap])\\.?\\s*m\\b\\.?))",
      IcuRegex::caseInsensitive);
  return regex;
}

constexpr const char* spokenHour = "one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve";
constexpr const char* spokenMeridiem = "(?:\\s*([ap])\\.?\\s*m\\b\\.?)?";

// "three thirty pm", "five fifteen", "three o'clock": a clock said in words.
const IcuRegex& spokenWordClockPattern() {
  static const IcuRegex regex = IcuRegex::compile(
      std::string("\\b(") + spokenHour +
          ")(?:\\s+(oh[- ]five|ten|fifteen|twenty|twenty[- ]five|thirty|thirty[- ]five|forty|"
          "forty[- ]five|fifty|fifty[- ]five)\\b(?!\\s*(?:minutes?|mins?|hours?|hrs?))" +
          spokenMeridiem + "|\\s*(o'?clock)|\\s*([ap])\\.?\\s*m\\b\\.?)",
      IcuRegex::caseInsensitive);
  return regex;
}

// "half past two", "quarter to five", "ten past nine": minutes before or after an hour.
const IcuRegex& spokenRelativeClockPattern() {
  static const IcuRegex regex = IcuRegex::compile(
      std::string("\\b(half|quarter|five|ten|twenty|twenty[- ]five)\\s+(past|after|to|till)\\s+(") +
          spokenHour + "|\\d{1,2})\\b(?!\\s*(?:minutes?|mins?|hours?|hrs?|days?|weeks?|people))" +
          spokenMeridiem,
      IcuRegex::caseInsensitive);
  return regex;
}

// "at 3", "around three": an hour alone after a word that asks for a time, where the words after
// it end the phrase (not "at 3 options").
const IcuRegex& spokenBareHourPattern() {
  static const IcuRegex regex = IcuRegex::compile(
      std::string("\\b(?:at|around)\\s+(\\d{1,2}|") + spokenHour +
          ")(?=\\s*(?:$|[,;!?)]|\\.(?!\\d)|(?:today|tomorrow|tonight|on|in|this|next|sharp|then|"
          "and|or|for|to|with|so|please|if|about|regarding|re|at|latest|monday|tuesday|wednesday|"
          "thursday|friday|saturday|sunday)"
          "\\b))",
      IcuRegex::caseInsensitive);
  return regex;
}

// "tomorrow afternoon", "this evening", "in the morning": a part of a day.
const IcuRegex& spokenPartOfDayPattern() {
  static const IcuRegex regex = IcuRegex::compile(
      "\\b(?:(this|today|tomorrow|monday|tuesday|wednesday|thursday|friday|saturday|sunday)\\s+|"
      "in\\s+the\\s+)(morning|afternoon|evening|night)\\b",
      IcuRegex::caseInsensitive);
  return regex;
}

// "this weekend", "next weekend", "end of the week", "the end of next month", "next month",
// "by end of day".
const IcuRegex& spokenPeriodPattern() {
  static const IcuRegex regex =
      IcuRegex::compile("\\b(?:(this|next)\\s+weekend|(?:the\\s+)?end\\s+of\\s+(?:the\\s+|this\\s+|"
                        "(next)\\s+)?(week|month|day)|"
                        "next\\s+(month))\\b",
                        IcuRegex::caseInsensitive);
  return regex;
}

// Counts said as words, as far as people say them for a time or a length.
constexpr const char* spokenCount =
    "a\\s+couple(?:\\s+of)?|a\\s+few|an?|one|two|three|four|five|six|seven|eight|nine|ten|eleven|"
    "twelve|fifteen|twenty|thirty|forty[- ]five|forty|fifty|sixty|"
    "ninety";
constexpr const char* spokenMonth =
    "(january|february|march|april|may|june|july|august|september|"
    "october|november|december|jan|feb|mar|apr|jun|jul|aug|sept|sep|"
    "oct|nov|dec)";

const IcuRegex& spokenLengthPattern() {
  static const IcuRegex regex =
      IcuRegex::compile(std::string("\\b(?:for\\s+(?:(") + spokenCount +
                            ")|(\\d{1,3}))\\s+(minutes?|mins?|hours?|hrs?)(\\s+and\\s+a\\s+half)?|("
                            "?<!\\bin\\s)(half an hour)(?!\\s+from\\s+now))\\b",
                        IcuRegex::caseInsensitive);
  return regex;
}

// "in two hours", "in 3 days", "in a week", "in a fortnight", "in a month", "in half an hour",
// "the day after tomorrow", "next week", "the week after next"; and counted from a named day:
// "two hours from now", "three days from now", "a week from tomorrow", "two weeks from Friday".
// Only now, a relative day or a weekday starts a count ("ten minutes from the station" is a
// distance).
const IcuRegex& spokenOffsetPattern() {
  static const std::string count = std::string("(?:(") + spokenCount + ")|(\\d{1,3}))";
  static const IcuRegex regex = IcuRegex::compile(
      std::string("\\b(?:in\\s+") + count +
          "\\s+(minutes?|mins?|hours?|hrs?|days?|weeks?|fortnights?|months?)|in\\s+(half an hour)|"
          "(?:the\\s+)?(day\\s+after\\s+tomorrow)|next\\s+(week)|(half an hour)\\s+from\\s+now|" +
          count + "\\s+(minutes?|mins?|hours?|hrs?)\\s+from\\s+now|" + count +
          "\\s+(days?|weeks?|fortnights?|months?)\\s+from\\s+(?:(next|this)\\s+)?(now|today|"
          "tonight|tomorrow|monday|tuesday|wednesday|thursday|friday|saturday|sunday)|"
          "(?:the\\s+)?(week\\s+after\\s+next))\\b",
      IcuRegex::caseInsensitive);
  return regex;
}

// "March 3", "Mar. 3rd, 2027", "14 March", "the 3rd of March 2027".
const IcuRegex& spokenMonthDayPattern() {
  static const IcuRegex regex =
      IcuRegex::compile(std::string("\\b(?:") + spokenMonth +
                            "\\.?\\s+(\\d{1,2})(?:st|nd|rd|th)?\\b(?:,?\\s+(\\d{4})\\b)?|" +
                            "(?:the\\s+)?(\\d{1,2})(?:st|nd|rd|th)?\\s+(?:of\\s+)?" + spokenMonth +
                            "\\b\\.?(?:,?\\s+(\\d{4})\\b)?)",
                        IcuRegex::caseInsensitive);
  return regex;
}

// "3/14" (month first, as written in English; day first when the first number cannot be a
// month), with an optional year: "3/14/27", "14/3/2027".
const IcuRegex& spokenNumericDatePattern() {
  static const IcuRegex regex =
      IcuRegex::compile("\\b(\\d{1,2})/(\\d{1,2})(?:/(\\d{4}|\\d{2}))?\\b");
  return regex;
}

// "in March", "during May 2027": a month alone.
const IcuRegex& spokenMonthAlonePattern() {
  static const IcuRegex regex = IcuRegex::compile(std::string("\\b(?:in|during)\\s+") +
                                                      spokenMonth + "\\b\\.?(?:\\s+(\\d{4})\\b)?",
                                                  IcuRegex::caseInsensitive);
  return regex;
}

// "on the 14th": a day of the month after a word that asks for one.
const IcuRegex& spokenOrdinalDayPattern() {
  static const IcuRegex regex = IcuRegex::compile(
      "\\b(?:on|by|before|until|till|from|after)\\s+the\\s+(\\d{1,2})(?:st|nd|rd|th)\\b",
      IcuRegex::caseInsensitive);
  return regex;
}

// Whether a found phrase names a time of day.
const IcuRegex& explicitTimePattern() {
  static const IcuRegex regex = IcuRegex::compile(
      "(\\d{1,2}\\s*[:.]\\s*\\d{2})|(\\d{1,2}\\s*(a\\.?m\\.?|p\\.?m\\.?))|(o'?clock)|"
      "\\b(noon|midday|midnight|morning|afternoon|evening|tonight)\\b",
      IcuRegex::caseInsensitive);
  return regex;
}

int numberOf(std::string_view digits) {
  int value = 0;
  for (char c : digits)
    value = value * 10 + (c - '0');
  return value;
}

struct SpokenClock {
  int hour = 0, minute = 0;
};

// The clock time of a match; none for an impossible one ("25:70", "13 pm").
std::optional<SpokenClock> clockOf(const RegexMatch& m, std::string_view text) {
  if (auto named = TextFolding::lowercased(std::string(m.group(text, 1))); !named.empty())
    return SpokenClock{named == "midnight" ? 0 : 12, 0};
  const bool withMinutes = !m.group(text, 2).empty();
  const int hour = numberOf(m.group(text, withMinutes ? 2 : 5));
  const int minute = withMinutes ? numberOf(m.group(text, 3)) : 0;
  const auto half = m.group(text, withMinutes ? 4 : 6);
  if (minute > 59)
    return std::nullopt;
  if (half.empty())
    return hour <= 23 ? std::optional(SpokenClock{hour, minute}) : std::nullopt;
  if (hour < 1 || hour > 12)
    return std::nullopt;
  const bool pm = half[0] == 'p' || half[0] == 'P';
  return SpokenClock{hour % 12 + (pm ? 12 : 0), minute};
}

// 1 to 12 for an hour said in words, else the digits' value.
int hourOf(std::string_view said) {
  static const char* const hours[] = {"one",   "two",   "three", "four", "five",   "six",
                                      "seven", "eight", "nine",  "ten",  "eleven", "twelve"};
  const std::string word = TextFolding::lowercased(std::string(said));
  for (int h = 0; h < 12; ++h)
    if (word == hours[h])
      return h + 1;
  return numberOf(said);
}

// Minutes said in words ("oh five", "twenty-five", "quarter", "half").
int minutesOf(std::string_view said) {
  std::string word = TextFolding::lowercased(std::string(said));
  std::replace(word.begin(), word.end(), '-', ' ');
  static const std::pair<const char*, int> words[] = {
      {"oh five", 5}, {"five", 5},         {"ten", 10},    {"fifteen", 15},   {"quarter", 15},
      {"twenty", 20}, {"twenty five", 25}, {"thirty", 30}, {"half", 30},      {"thirty five", 35},
      {"forty", 40},  {"forty five", 45},  {"fifty", 50},  {"fifty five", 55}};
  for (const auto& [name, value] : words)
    if (word == name)
      return value;
  return 0;
}

// How sure the said clock is of its half of the day.
enum class ClockHalf {
  said,      // am, pm, noon, midnight or a 24-hour clock
  asWritten, // "3:30": the hour as written, unless a part of the day says otherwise
  guessed,   // "at 3", "half past two": the working day's hour (1 to 7 in the afternoon)
};

struct ClockSaid {
  TextRange range;
  SpokenClock clock;
  ClockHalf half = ClockHalf::said;
};

std::optional<SpokenClock> withMeridiem(int hour, int minute, std::string_view meridiem) {
  if (meridiem.empty())
    return SpokenClock{hour, minute};
  if (hour < 1 || hour > 12)
    return std::nullopt;
  return SpokenClock{hour % 12 + (meridiem[0] == 'p' || meridiem[0] == 'P' ? 12 : 0), minute};
}

// "at 4.50", "tomorrow 3.30": a word just before the number that asks for a time.
const IcuRegex& clockLeadPattern() {
  static const IcuRegex regex = IcuRegex::compile(
      "\\b(?:at|around|about|by|from|until|till|before|after|between|and|to|since|today|"
      "tomorrow|tonight|monday|tuesday|wednesday|thursday|friday|saturday|sunday)\\s*$",
      IcuRegex::caseInsensitive);
  return regex;
}

// "4.50 percent", "2:1 ratio": what follows a number that counts something.
const IcuRegex& countTailPattern() {
  static const IcuRegex regex = IcuRegex::compile(
      "^\\s*(?:%|per\\s*cent\\b|percent\\b|points?\\b|euros?\\b|dollars?\\b|pounds?\\b|"
      "kilos?\\b|kg\\b|km\\b|miles?\\b|metres?\\b|meters?\\b|times\\b|x\\b|"
      "minutes?\\b|mins?\\b|hours?\\b|hrs?\\b|seconds?\\b|[.,]\\d)",
      IcuRegex::caseInsensitive);
  return regex;
}

// Whether hours and minutes found in the words name a clock: with am or pm always; written
// with a colon unless a count follows ("2:1 odds"); with a point only after a word asking for a
// time, since "version 2.10", "room 4.12" and "4.50 percent" are numbers.
bool namesAClock(const RegexMatch& m, std::string_view text) {
  if (m.group(text, 2).empty() || !m.group(text, 4).empty())
    return true;
  const std::string_view after = text.substr(m.range.begin + m.range.length());
  if (countTailPattern().matchesIn(after))
    return false;
  const std::string_view said = m.matched(text);
  if (said.find(':') != std::string_view::npos)
    return true;
  return clockLeadPattern().matchesIn(text.substr(0, m.range.begin));
}

std::optional<ClockSaid> digitClockIn(std::string_view text) {
  for (const RegexMatch& m : spokenClockPattern().findAll(text)) {
    const auto clock = clockOf(m, text);
    if (!clock || !namesAClock(m, text))
      continue;
    const bool named = !m.group(text, 1).empty(), withMinutes = !m.group(text, 2).empty();
    const bool meridiem = !m.group(text, withMinutes ? 4 : 6).empty();
    // "07:30" is written on the 24-hour dial; "7:30" is said as the working day's.
    const bool leadingZero =
        withMinutes && m.group(text, 2).size() == 2 && m.group(text, 2)[0] == '0';
    const ClockHalf half = named || meridiem || clock->hour == 0 || clock->hour > 12
                               ? ClockHalf::said
                               : (leadingZero ? ClockHalf::asWritten : ClockHalf::guessed);
    return ClockSaid{m.range, *clock, half};
  }
  return std::nullopt;
}

std::optional<ClockSaid> wordClockIn(std::string_view text) {
  const auto m = spokenWordClockPattern().firstMatch(text);
  if (!m)
    return std::nullopt;
  const bool withMinutes = !m->group(text, 2).empty();
  const auto meridiem = m->group(text, withMinutes ? 3 : 5);
  const auto clock = withMeridiem(hourOf(m->group(text, 1)),
                                  withMinutes ? minutesOf(m->group(text, 2)) : 0, meridiem);
  if (!clock)
    return std::nullopt;
  return ClockSaid{m->range, *clock, meridiem.empty() ? ClockHalf::guessed : ClockHalf::said};
}

std::optional<ClockSaid> relativeClockIn(std::string_view text) {
  const auto m = spokenRelativeClockPattern().firstMatch(text);
  if (!m)
    return std::nullopt;
  const int hour = hourOf(m->group(text, 3)), minutes = minutesOf(m->group(text, 1));
  const std::string way = TextFolding::lowercased(std::string(m->group(text, 2)));
  const bool before = way == "to" || way == "till";
  const auto meridiem = m->group(text, 4);
  if (hour < 1 || hour > 12)
    return std::nullopt;
  const auto clock = withMeridiem(before ? (hour == 1 ? 12 : hour - 1) : hour,
                                  before ? 60 - minutes : minutes, meridiem);
  if (!clock)
    return std::nullopt;
  return ClockSaid{m->range, *clock, meridiem.empty() ? ClockHalf::guessed : ClockHalf::said};
}

std::optional<ClockSaid> bareHourIn(std::string_view text) {
  const auto m = spokenBareHourPattern().firstMatch(text);
  const int hour = m ? hourOf(m->group(text, 1)) : 0;
  if (hour < 1 || hour > 23)
    return std::nullopt;
  return ClockSaid{m->range, {hour, 0}, hour > 12 ? ClockHalf::said : ClockHalf::guessed};
}

// The clock time said first: in digits, in words, as minutes past or to an hour, or an hour
// alone after "at"; where two start together, the longer ("quarter to 5 pm", not "5 pm").
std::optional<ClockSaid> clockSaidIn(std::string_view text) {
  std::optional<ClockSaid> first;
  for (auto found :
       {relativeClockIn(text), digitClockIn(text), wordClockIn(text), bareHourIn(text)})
    if (found && (!first || found->range.begin < first->range.begin ||
                  (found->range.begin == first->range.begin &&
                   found->range.length() > first->range.length())))
      first = found;
  return first;
}

// The said clock on the 24-hour dial, with the part of the day said ("" for none).
SpokenClock resolved(const ClockSaid& said, const std::string& partOfDay) {
  SpokenClock clock = said.clock;
  if (said.half == ClockHalf::said || clock.hour >= 12)
    return clock;
  if (partOfDay == "afternoon" || partOfDay == "evening" || partOfDay == "night")
    clock.hour += 12;
  else if (partOfDay.empty() && said.half == ClockHalf::guessed && clock.hour <= 7)
    clock.hour += 12;
  return clock;
}

// The hour a part of the day stands for when no clock is said.
SpokenClock clockOfPart(const std::string& partOfDay) {
  if (partOfDay == "morning")
    return {9, 0};
  if (partOfDay == "afternoon")
    return {14, 0};
  if (partOfDay == "evening")
    return {18, 0};
  return {20, 0}; // night, tonight
}

// Days from the reference day to the spoken one (Sunday is 1, as in the calendar).
int daysAhead(const std::string& word, bool next, int today) {
  if (word == "tomorrow")
    return 1;
  static const char* const weekdays[] = {"sunday",   "monday", "tuesday", "wednesday",
                                         "thursday", "friday", "saturday"};
  for (int day = 0; day < 7; ++day)
    if (word == weekdays[day]) {
      const int ahead = (day + 1 - today + 7) % 7;
      return next && ahead == 0 ? 7 : ahead;
    }
  return 0; // today, tonight
}

// A count said in digits or words ("3", "three", "an", "forty-five").
int countOf(std::string_view said) {
  if (!said.empty() && std::isdigit(static_cast<unsigned char>(said[0])))
    return numberOf(said);
  static const std::pair<const char*, int> words[] = {
      {"a", 1},       {"an", 1},          {"one", 1},        {"two", 2},     {"three", 3},
      {"four", 4},    {"five", 5},        {"six", 6},        {"seven", 7},   {"eight", 8},
      {"nine", 9},    {"ten", 10},        {"eleven", 11},    {"twelve", 12}, {"fifteen", 15},
      {"twenty", 20}, {"thirty", 30},     {"forty", 40},     {"fifty", 50},  {"sixty", 60},
      {"ninety", 90}, {"forty-five", 45}, {"forty five", 45}};
  const std::string word = TextFolding::lowercased(std::string(said));
  for (const auto& [name, value] : words)
    if (word == name)
      return value;
  if (word.starts_with("a couple"))
    return 2;
  if (word.starts_with("a few"))
    return 3;
  return 0;
}

bool isHoursUnit(std::string_view unit) {
  return std::tolower(static_cast<unsigned char>(unit[0])) == 'h';
}

// A day of the calendar; `month` counts from 0 as the calendar does.
struct SpokenDate {
  TextRange range;
  std::optional<int> year;
  std::optional<int> month; // none: the next month that has `day`
  int day = 0;
  bool wholeMonth = false; // "in March": its first day, or today in the month said
};

int monthOf(std::string_view name) {
  static const char* const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
  const std::string prefix = TextFolding::lowercased(std::string(name.substr(0, 3)));
  for (int m = 0; m < 12; ++m)
    if (prefix == months[m])
      return m;
  return -1;
}

std::optional<int> yearOf(std::string_view digits) {
  if (digits.empty())
    return std::nullopt;
  const int year = numberOf(digits);
  return digits.size() == 2 ? 2000 + year : year;
}

// The first calendar date said in `text`: a month with a day, a numeric date, or a day of the
// month after "on the".
std::optional<SpokenDate> spokenDateIn(std::string_view text) {
  if (const auto m = spokenMonthDayPattern().firstMatch(text)) {
    const bool monthFirst = !m->group(text, 1).empty();
    return SpokenDate{m->range, yearOf(m->group(text, monthFirst ? 3 : 6)),
                      monthOf(m->group(text, monthFirst ? 1 : 5)),
                      numberOf(m->group(text, monthFirst ? 2 : 4))};
  }
  if (const auto m = spokenNumericDatePattern().firstMatch(text)) {
    int month = numberOf(m->group(text, 1)), day = numberOf(m->group(text, 2));
    if (month > 12 && day <= 12)
      std::swap(month, day);
    return SpokenDate{m->range, yearOf(m->group(text, 3)), month - 1, day};
  }
  if (const auto m = spokenOrdinalDayPattern().firstMatch(text))
    return SpokenDate{m->range, std::nullopt, std::nullopt, numberOf(m->group(text, 1))};
  if (const auto m = spokenMonthAlonePattern().firstMatch(text))
    return SpokenDate{m->range, yearOf(m->group(text, 2)), monthOf(m->group(text, 1)), 1, true};
  return std::nullopt;
}

// Moves `calendar` (at the reference moment) to the said date: in the year said, else the
// next time that date comes, the reference day included. False for a date no calendar has.
bool moveToDate(icu::Calendar& calendar, SpokenDate date) {
  UErrorCode status = U_ZERO_ERROR;
  const int thisYear = calendar.get(UCAL_YEAR, status);
  const int thisMonth = calendar.get(UCAL_MONTH, status);
  const int today = calendar.get(UCAL_DATE, status);
  if (date.wholeMonth && date.month == thisMonth && date.year.value_or(thisYear) == thisYear)
    date.day = today;
  if (U_FAILURE(status) || date.day < 1 || date.day > 31 ||
      (date.month && (*date.month < 0 || *date.month > 11)))
    return false;
  const auto fits = [&](int year, int month) {
    calendar.set(year, month, 1);
    if (date.day > calendar.getActualMaximum(UCAL_DATE, status) || U_FAILURE(status))
      return false;
    const bool past = !date.year && (year < thisYear || (year == thisYear && month < thisMonth) ||
                                     (year == thisYear && month == thisMonth && date.day < today));
    if (past)
      return false;
    calendar.set(UCAL_DATE, date.day);
    return true;
  };
  if (date.month && date.year)
    return fits(*date.year, *date.month);
  // Eight years ahead at most, so that 29 February finds its leap year.
  if (date.month) {
    for (int year = thisYear; year <= thisYear + 8; ++year)
      if (fits(year, *date.month))
        return true;
    return false;
  }
  for (int month = thisMonth; month < thisMonth + 12; ++month)
    if (fits(thisYear + month / 12, month % 12))
      return true;
  return false;
}

// A time from the reference moment ("in two hours") or a number of days or months ("in 3 days",
// "next week", "the day after tomorrow"), counted from the reference day or from a named one
// ("a week from tomorrow").
struct SpokenOffset {
  TextRange range;
  double seconds = 0; // from the reference moment, when a time of day
  int days = 0;
  int months = 0;
  std::string fromDay;      // "tomorrow", "friday"...; empty for the reference day
  bool fromNextDay = false; // "from next Friday"
};

SpokenOffset countedOffset(const TextRange& range, std::string_view count, std::string unit) {
  unit = TextFolding::lowercased(unit);
  const int n = countOf(count);
  if (unit.starts_with("mo"))
    return SpokenOffset{range, 0, 0, n};
  if (unit[0] == 'd' || unit[0] == 'w' || unit[0] == 'f')
    return SpokenOffset{range, 0, n * (unit[0] == 'f' ? 14 : unit[0] == 'w' ? 7 : 1)};
  return SpokenOffset{range, n * (isHoursUnit(unit) ? 3600.0 : 60.0), 0};
}

std::optional<SpokenOffset> spokenOffsetIn(std::string_view text) {
  const auto m = spokenOffsetPattern().firstMatch(text);
  if (!m)
    return std::nullopt;
  const auto group = [&](int i) { return m->group(text, i); };
  const auto countIn = [&](int words) {
    return group(words).empty() ? group(words + 1) : group(words);
  };
  if (!group(4).empty() || !group(7).empty())
    return SpokenOffset{m->range, 1800, 0};
  if (!group(5).empty())
    return SpokenOffset{m->range, 0, 2};
  if (!group(6).empty())
    return SpokenOffset{m->range, 0, 7};
  if (!group(16).empty())
    return SpokenOffset{m->range, 0, 14}; // the week after next
  if (!group(10).empty())
    return countedOffset(m->range, countIn(8), std::string(group(10)));
  if (!group(13).empty()) {
    SpokenOffset offset = countedOffset(m->range, countIn(11), std::string(group(13)));
    offset.fromDay = TextFolding::lowercased(std::string(group(15)));
    offset.fromNextDay = TextFolding::lowercased(std::string(group(14))) == "next";
    return offset;
  }
  return countedOffset(m->range, countIn(1), std::string(group(3)));
}

// A weekend, the end of a week or month, or next month.
struct SpokenPeriod {
  TextRange range;
  enum class Kind { weekend, endOfDay, endOfWeek, endOfMonth, nextMonth } kind;
  bool next = false;
};

std::optional<SpokenPeriod> spokenPeriodIn(std::string_view text) {
  const auto m = spokenPeriodPattern().firstMatch(text);
  if (!m)
    return std::nullopt;
  using K = SpokenPeriod::Kind;
  if (const auto which = m->group(text, 1); !which.empty())
    return SpokenPeriod{m->range, K::weekend,
                        TextFolding::lowercased(std::string(which)) == "next"};
  if (!m->group(text, 4).empty())
    return SpokenPeriod{m->range, K::nextMonth, true};
  const std::string unit = TextFolding::lowercased(std::string(m->group(text, 3)));
  const K kind = unit == "day" ? K::endOfDay : unit == "week" ? K::endOfWeek : K::endOfMonth;
  return SpokenPeriod{m->range, kind, !m->group(text, 2).empty()};
}

// Moves `calendar` (at the reference day) to the first day of the period said: Saturday for a
// weekend (today on a weekend), today for the end of the day, Friday for the end of a week, the
// last day for a month's end.
void moveToPeriod(icu::Calendar& calendar, const SpokenPeriod& period) {
  UErrorCode status = U_ZERO_ERROR;
  const int today = calendar.get(UCAL_DAY_OF_WEEK, status); // Sunday 1 .. Saturday 7
  using K = SpokenPeriod::Kind;
  switch (period.kind) {
  case K::weekend: {
    const int saturday = today == UCAL_SUNDAY ? -1 : (UCAL_SATURDAY - today);
    const int ahead = period.next ? saturday + 7 : std::max(saturday, 0);
    calendar.add(UCAL_DATE, ahead, status);
    break;
  }
  case K::endOfDay: // a day, not a time: the day's end is the caller's to place
    calendar.add(UCAL_DATE, period.next ? 1 : 0, status);
    break;
  case K::endOfWeek:
    calendar.add(UCAL_DATE, (UCAL_FRIDAY - today + 7) % 7 + (period.next ? 7 : 0), status);
    break;
  case K::endOfMonth:
    if (period.next)
      calendar.add(UCAL_MONTH, 1, status);
    calendar.set(UCAL_DATE, calendar.getActualMaximum(UCAL_DATE, status));
    break;
  case K::nextMonth:
    calendar.add(UCAL_MONTH, 1, status);
    break;
  }
}

// The spoken length of the event in seconds, and where it was said.
std::optional<std::pair<double, TextRange>> spokenLengthIn(std::string_view text) {
  const auto m = spokenLengthPattern().firstMatch(text);
  if (!m)
    return std::nullopt;
  if (!m->group(text, 5).empty())
    return std::pair{1800.0, m->range};
  const double count = countOf(m->group(text, m->group(text, 1).empty() ? 2 : 1)) +
                       (m->group(text, 4).empty() ? 0 : 0.5);
  return std::pair{count * (isHoursUnit(m->group(text, 3)) ? 3600.0 : 60.0), m->range};
}

struct Phrase {
  size_t begin = std::string::npos, end = 0;
  void cover(const TextRange& r) {
    begin = std::min(begin, r.begin);
    end = std::max(end, r.begin + r.length());
  }
};

std::optional<SpokenTimeParser::Detection> detectIn(const std::string& text, WallTime reference) {
  auto date = spokenDateIn(text);
  const auto period = spokenPeriodIn(text);
  auto offset = spokenOffsetIn(text);
  // "end of next week" holds "next week": the longer phrase is the one said.
  if (offset && period && period->range.begin <= offset->range.begin)
    offset.reset();
  const auto day = spokenDayPattern().firstMatch(text);
  const auto said = clockSaidIn(text);
  const auto part = spokenPartOfDayPattern().firstMatch(text);

  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar = localCalendarAt(reference);
  if (!calendar)
    return std::nullopt;
  if (date && !moveToDate(*calendar, *date)) {
    date.reset();
    calendar = localCalendarAt(reference);
  }
  if (!date && !offset && !period && !day && !said && !part)
    return std::nullopt;

  Phrase phrase;
  std::string partOfDay = part ? TextFolding::lowercased(std::string(part->group(text, 2))) : "";
  // A time from now ("in two hours") is a moment of its own unless a clock time is said.
  const bool fromNow = offset && offset->seconds > 0 && !said && !date;
  if (date) {
    // The date said wins over a weekday or a relative day in the same words.
    phrase.cover(date->range);
  } else if (offset) {
    phrase.cover(offset->range);
    calendar->add(
        UCAL_DATE,
        daysAhead(offset->fromDay, offset->fromNextDay, calendar->get(UCAL_DAY_OF_WEEK, status)),
        status);
    calendar->add(UCAL_MONTH, offset->months, status);
    calendar->add(UCAL_DATE, offset->days, status);
    if (offset->fromDay == "tonight" && partOfDay.empty())
      partOfDay = "night";
  } else if (period) {
    phrase.cover(period->range);
    moveToPeriod(*calendar, *period);
  } else if (day) {
    phrase.cover(day->range);
    const std::string word = TextFolding::lowercased(std::string(day->group(text, 2)));
    const bool next = !day->group(text, 1).empty() &&
                      TextFolding::lowercased(std::string(day->group(text, 1))) == "next";
    calendar->add(UCAL_DATE, daysAhead(word, next, calendar->get(UCAL_DAY_OF_WEEK, status)),
                  status);
    if (word == "tonight" && partOfDay.empty())
      partOfDay = "night";
  }
  // "this afternoon" alone is today's.
  if (part)
    phrase.cover(part->range);
  std::optional<SpokenClock> clock;
  if (said) {
    phrase.cover(said->range);
    clock = resolved(*said, partOfDay);
  } else if (!partOfDay.empty()) {
    clock = clockOfPart(partOfDay);
  }
  if (fromNow) {
    calendar->add(UCAL_SECOND, static_cast<int32_t>(offset->seconds), status);
  } else {
    // A day alone starts at midnight; callers put their own default time in its place.
    calendar->set(UCAL_HOUR_OF_DAY, clock ? clock->hour : 0);
    calendar->set(UCAL_MINUTE, clock ? clock->minute : 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
  }
  double duration = 0;
  if (const auto length = spokenLengthIn(text)) {
    phrase.cover(length->second);
    duration = length->first;
  }
  const UDate at = calendar->getTime(status);
  if (U_FAILURE(status))
    return std::nullopt;
  SpokenTimeParser::Detection found;
  found.date = wallTimeFromMillis(at);
  found.matchedText = text.substr(phrase.begin, phrase.end - phrase.begin);
  // A time counted from now names the moment as surely as a clock time does.
  found.hasExplicitTime = fromNow || explicitTimePattern().matchesIn(found.matchedText);
  found.duration = duration;
  return found;
}

} // namespace

std::optional<SpokenTimeParser::Detection>
SpokenTimeParser::detect(const std::vector<std::string>& texts, WallTime reference) {
  std::optional<Detection> dayOnly;
  for (const std::string& raw : texts) {
    const std::string text = UnicodeText::trimmedWhitespaceAndNewlines(raw);
    if (text.empty())
      continue;
    auto found = detectIn(text, reference);
    if (!found)
      continue;
    if (found->hasExplicitTime)
      return found;
    if (!dayOnly)
      dayOnly = std::move(found);
  }
  return dayOnly;
}

} // namespace orv
