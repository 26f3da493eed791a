/*
 * Turns the text date, start time, end time and duration of a detected event into wall-clock times
 * and into the lines shown to the user. Reading goes through one strict ICU parser, and the end
 * falls back from a given end time to start plus duration. The display methods build on those
 * readings and return the raw text when a reading or a formatter fails, so they give a line for
 * unreadable input too. Reading and formatting ask for the current zone each time, so a day or
 * hour comes out in the zone it was read in.
 */
#include "app/integrations/ExtractedCalendarEventDates.h"

#include "base/TimeZoneName.h"
#include "base/UnicodeText.h"

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace orv {
namespace {

// Past this many minutes either way an end date would leave the clock's range.
constexpr int64_t longestDurationMinutes = int64_t(100) * 366 * 24 * 60;

std::unique_ptr<icu::TimeZone> currentZone() {
  return std::unique_ptr<icu::TimeZone>(
      icu::TimeZone::createTimeZone(UnicodeText::u16(TimeZoneName::current())));
}

UDate uDateOf(WallTime t) {
  return static_cast<double>(
      std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count());
}

WallTime wallTimeOf(UDate millis) {
  return wallTimeFromMillis(millis);
}

// One strict reader per thread; only its zone changes between calls.
std::optional<WallTime> readLocal(const std::string& text) {
  // Built on the first call of each thread and then reused. If ICU cannot build it, the null stays
  // and each later call on that thread returns none.
  thread_local std::unique_ptr<icu::SimpleDateFormat> reader = [] {
    UErrorCode status = U_ZERO_ERROR;
    auto made = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString("yyyy-MM-dd HH:mm"),
                                                        icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status))
      return std::unique_ptr<icu::SimpleDateFormat>();
    // Without this ICU would roll impossible values over: 2025-02-30 would be read as a day in
    // March instead of being refused.
    made->setLenient(false);
    return made;
  }();
  if (!reader)
    return std::nullopt;
  // The reader takes ownership of the zone and deletes the one it held, hence the release().
  reader->adoptTimeZone(currentZone().release());
  const icu::UnicodeString source = UnicodeText::u16(text);
  icu::ParsePosition position(0);
  const UDate parsed = reader->parse(source, position);
  // An error index of 0 or more marks a failed parse. The length check refuses text left over
  // after a match, such as "2025-03-04 14:30 CET".
  if (position.getErrorIndex() >= 0 || position.getIndex() != source.length())
    return std::nullopt;
  return wallTimeOf(parsed);
}

std::string formatted(icu::DateFormat& format, WallTime t) {
  // A formatter starts with ICU's default zone, which need not be the current one, and the wrong
  // zone could show a neighbouring day.
  format.adoptTimeZone(currentZone().release());
  icu::UnicodeString out;
  format.format(uDateOf(t), out);
  return UnicodeText::u8(out);
}

} // namespace

std::optional<WallTime>
ExtractedCalendarEventDates::startDate(const ExtractedCalendarEvent& event) {
  return readLocal(event.date + " " + event.startTime);
}

std::optional<WallTime> ExtractedCalendarEventDates::endDate(const ExtractedCalendarEvent& event) {
  if (event.endTime)
    return readLocal(event.date + " " + *event.endTime);
  const auto start = startDate(event);
  // The limit is 52,704,000 minutes, about 100 years, and is tested before the addition so that
  // the sum cannot overflow.
  if (!start || event.duration > longestDurationMinutes || event.duration < -longestDurationMinutes)
    return std::nullopt;
  // This may pass midnight: 23:30 plus 60 minutes ends at 00:30 on the next day.
  return *start + std::chrono::minutes(event.duration);
}

std::string ExtractedCalendarEventDates::displayDate(const ExtractedCalendarEvent& event) {
  const auto start = startDate(event);
  std::unique_ptr<icu::DateFormat> format(
      start
          ? icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, icu::Locale::getDefault())
          : nullptr);
  if (!format)
    return event.date + " at " + event.startTime;
  return formatted(*format, *start);
}

std::string ExtractedCalendarEventDates::displayTime(const ExtractedCalendarEvent& event) {
  // A given end time is shown as written, without being parsed.
  if (event.endTime)
    return event.startTime + " \u2013 " + *event.endTime;
  const auto start = startDate(event);
  const auto end = endDate(event);
  if (start && end) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(icu::UnicodeString("HH:mm"), icu::Locale::getDefault(), status);
    if (U_SUCCESS(status))
      return event.startTime + " \u2013 " + formatted(format, *end);
  }
  return event.startTime + " (" + std::to_string(event.duration) + " min)";
}

} // namespace orv
