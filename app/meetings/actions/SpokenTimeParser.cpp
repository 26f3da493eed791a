#include "app/meetings/actions/SpokenTimeParser.h"
#include "app/meetings/actions/LocalCalendar.h"

#include "base/IcuRegex.h"
#include "base/TextFolding.h"
#include "base/UnicodeText.h"

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include <algorithm>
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

const IcuRegex& spokenLengthPattern() {
  static const IcuRegex regex = IcuRegex::compile(
      "\\b(?:for\\s+(?:(an?|one)|(\\d{1,3}))\\s+(minutes?|mins?|hours?|hrs?)|(half an hour))\\b",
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

struct Phrase {
  size_t begin = std::string::npos, end = 0;
  void cover(const TextRange& r) {
    begin = std::min(begin, r.begin);
    end = std::max(end, r.begin + r.length());
  }
};

std::optional<SpokenTimeParser::Detection> detectIn(const std::string& text, WallTime reference) {
  const auto day = spokenDayPattern().firstMatch(text);
  auto clockMatch = spokenClockPattern().firstMatch(text);
  std::optional<SpokenClock> clock = clockMatch ? clockOf(*clockMatch, text) : std::nullopt;
  if (!clock)
    clockMatch.reset();
  if (!day && !clock)
    return std::nullopt;

  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar = localCalendarAt(reference);
  if (!calendar)
    return std::nullopt;

  Phrase phrase;
  if (day) {
    phrase.cover(day->range);
    const std::string word = TextFolding::lowercased(std::string(day->group(text, 2)));
    const bool next = !day->group(text, 1).empty() &&
                      TextFolding::lowercased(std::string(day->group(text, 1))) == "next";
    calendar->add(UCAL_DATE, daysAhead(word, next, calendar->get(UCAL_DAY_OF_WEEK, status)),
                  status);
    if (word == "tonight" && !clock)
      clock = SpokenClock{20, 0};
  }
  if (clockMatch)
    phrase.cover(clockMatch->range);
  // A day alone starts at midnight; callers put their own default time in its place.
  calendar->set(UCAL_HOUR_OF_DAY, clock ? clock->hour : 0);
  calendar->set(UCAL_MINUTE, clock ? clock->minute : 0);
  calendar->set(UCAL_SECOND, 0);
  calendar->set(UCAL_MILLISECOND, 0);
  double duration = 0;
  if (const auto length = spokenLengthPattern().firstMatch(text)) {
    phrase.cover(length->range);
    if (!length->group(text, 4).empty()) {
      duration = 1800;
    } else {
      const int count = length->group(text, 2).empty() ? 1 : numberOf(length->group(text, 2));
      const bool hours = std::tolower(static_cast<unsigned char>(length->group(text, 3)[0])) == 'h';
      duration = count * (hours ? 3600.0 : 60.0);
    }
  }
  const UDate at = calendar->getTime(status);
  if (U_FAILURE(status))
    return std::nullopt;
  SpokenTimeParser::Detection found;
  found.date = wallTimeFromMillis(at);
  found.matchedText = text.substr(phrase.begin, phrase.end - phrase.begin);
  found.hasExplicitTime = explicitTimePattern().matchesIn(found.matchedText);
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
