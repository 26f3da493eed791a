#include "app/meetings/actions/SpokenTimeParser.h"

#include "base/IcuRegex.h"

#include <cctype>
#include <ctime>

namespace orv {
namespace {

const IcuRegex& dayWords() {
  static const IcuRegex regex = IcuRegex::compile(
      "\\b(today|tonight|tomorrow|monday|tuesday|wednesday|thursday|friday|saturday|sunday)\\b",
      IcuRegex::caseInsensitive);
  return regex;
}

// noon | midnight | 3 pm, 3:30 p.m. | 15:30
const IcuRegex& clockWords() {
  static const IcuRegex regex =
      IcuRegex::compile("\\b(?:(noon|midnight)|(1[0-2]|0?[1-9])(?::([0-5][0-9]))?\\s*([ap])\\.?m"
                        "\\b\\.?|([01]?[0-9]|2[0-3]):([0-5][0-9])\\b)",
                        IcuRegex::caseInsensitive);
  return regex;
}

int spokenNumber(std::string_view digits) {
  int value = 0;
  for (char c : digits)
    value = value * 10 + (c - '0');
  return value;
}

// Days from today to the day word (the same weekday is today).
int daysAhead(std::string word, const std::tm& today) {
  for (char& c : word)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  if (word == "tomorrow")
    return 1;
  static const char* const weekdays[] = {"sunday",   "monday", "tuesday", "wednesday",
                                         "thursday", "friday", "saturday"};
  for (int day = 0; day < 7; ++day)
    if (word == weekdays[day])
      return (day - today.tm_wday + 7) % 7;
  return 0; // today, tonight
}

struct SpokenClock {
  int hour = 0, minute = 0;
  std::string text;
};

std::optional<SpokenClock> clockIn(const std::string& text) {
  const auto match = clockWords().firstMatch(text);
  if (!match)
    return std::nullopt;
  SpokenClock clock{0, 0, std::string(match->matched(text))};
  if (const auto named = match->group(text, 1); !named.empty()) {
    clock.hour = named.size() == 4 ? 12 : 0; // noon : midnight
  } else if (const auto hour = match->group(text, 2); !hour.empty()) {
    const bool pm = std::tolower(static_cast<unsigned char>(match->group(text, 4)[0])) == 'p';
    clock.hour = spokenNumber(hour) % 12 + (pm ? 12 : 0);
    clock.minute = spokenNumber(match->group(text, 3));
  } else {
    clock.hour = spokenNumber(match->group(text, 5));
    clock.minute = spokenNumber(match->group(text, 6));
  }
  return clock;
}

SpokenTimeParser::Detection spokenDetection(const std::string& text, WallTime now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  std::tm at = local;
  std::string matched;
  if (const auto day = dayWords().firstMatch(text)) {
    matched = std::string(day->matched(text));
    at.tm_mday += daysAhead(matched, local);
  }
  const auto clock = clockIn(text);
  at.tm_hour = clock ? clock->hour : 0;
  at.tm_min = clock ? clock->minute : 0;
  at.tm_sec = 0;
  at.tm_isdst = -1;
  if (clock)
    matched = matched.empty() ? clock->text : matched + " " + clock->text;
  return {std::chrono::system_clock::from_time_t(std::mktime(&at)), clock.has_value(), 0, matched};
}

} // namespace

std::optional<SpokenTimeParser::Detection>
SpokenTimeParser::detect(const std::vector<std::string>& texts, WallTime now) {
  std::optional<Detection> dayOnly;
  for (const std::string& text : texts) {
    if (clockIn(text))
      return spokenDetection(text, now);
    if (!dayOnly && dayWords().matchesIn(text))
      dayOnly = spokenDetection(text, now);
  }
  return dayOnly;
}

} // namespace orv
