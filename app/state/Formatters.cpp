/*
 * Turns a point in time into text through ICU, either as an age or as a date with a clock time.
 * The short overloads pass the present moment and an empty locale or zone, which the longer ones
 * take as the system default. ICU calls share one status code, and a failure found in it gives an
 * empty string.
 */
#include "app/state/Formatters.h"

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <memory>

namespace orv {
namespace {

// ICU counts time in milliseconds since 1970, held in a double.
UDate toUDate(WallTime t) {
  return double(
      std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count());
}

std::string utf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

// The caller owns the returned zone.
icu::TimeZone* zoneFor(const std::string& id) {
  if (id.empty())
    return icu::TimeZone::createDefault();
  return icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id));
}

} // namespace

std::string formatRelativeDate(WallTime date) {
  return formatRelativeDate(date, std::chrono::system_clock::now(), "");
}

std::string formatRelativeDate(WallTime date, WallTime now, const std::string& locale) {
  if (date > now)
    date = now;
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale loc = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
  // Largest calendar unit first, as the platform's relative formatter does.
  std::unique_ptr<icu::Calendar> cal(icu::Calendar::createInstance(loc, status));
  icu::RelativeDateTimeFormatter fmt(loc, nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE,
                                     status);
  if (U_FAILURE(status))
    return "";
  cal->setTime(toUDate(date), status);
  const UDate target = toUDate(now);
  struct Unit {
    UCalendarDateFields field;
    URelativeDateTimeUnit unit;
  };
  const Unit units[] = {
      {UCAL_YEAR, UDAT_REL_UNIT_YEAR},         {UCAL_MONTH, UDAT_REL_UNIT_MONTH},
      {UCAL_WEEK_OF_YEAR, UDAT_REL_UNIT_WEEK}, {UCAL_DATE, UDAT_REL_UNIT_DAY},
      {UCAL_HOUR_OF_DAY, UDAT_REL_UNIT_HOUR},  {UCAL_MINUTE, UDAT_REL_UNIT_MINUTE},
      {UCAL_SECOND, UDAT_REL_UNIT_SECOND}};
  icu::UnicodeString out;
  for (const auto& u : units) {
    // Gives the whole units between the calendar's time and the target, moving the calendar
    // forward by them. For a date 26 hours back, year, month and week give 0 and leave it in
    // place, then day gives 1 and the text is "1 day ago".
    int32_t diff = cal->fieldDifference(target, u.field, status);
    if (U_FAILURE(status))
      return "";
    if (diff != 0 || u.field == UCAL_SECOND) {
      // The date lies in the past: a negative offset reads "... ago", and so does a negative
      // zero ("0 seconds ago", not "in 0 seconds").
      fmt.formatNumeric(-double(diff), u.unit, out, status);
      break;
    }
  }
  return U_FAILURE(status) ? "" : utf8(out);
}

std::string formatDateTime(WallTime date) {
  return formatDateTime(date, std::chrono::system_clock::now(), "");
}

std::string formatDateTime(WallTime date, WallTime now, const std::string& timeZone) {
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale loc("en_NZ");
  std::unique_ptr<icu::TimeZone> zone(zoneFor(timeZone));
  // The calendar takes ownership of the zone it is given, hence the clone; `zone` is needed again
  // for the formatter.
  std::unique_ptr<icu::Calendar> cal(icu::Calendar::createInstance(zone->clone(), loc, status));
  cal->setTime(toUDate(date), status);
  int32_t dateYear = cal->get(UCAL_YEAR, status);
  // ICU's year counts within an era, so the year number alone could match across two eras.
  int32_t dateEra = cal->get(UCAL_ERA, status);
  cal->setTime(toUDate(now), status);
  // Both years are read in the requested zone: 23:30 UTC on 31 December 2024 is already 2025 in
  // Auckland.
  bool sameYear = dateYear == cal->get(UCAL_YEAR, status) && dateEra == cal->get(UCAL_ERA, status);
  const char* pattern = sameYear ? "EEE d MMM, h:mm a" : "EEE d MMM yyyy, h:mm a";
  icu::SimpleDateFormat fmt(icu::UnicodeString(pattern), loc, status);
  if (U_FAILURE(status))
    return "";
  auto symbols = std::make_unique<icu::DateFormatSymbols>(loc, status);
  // Set explicitly, morning first, so the markers do not depend on the locale data.
  const icu::UnicodeString ampm[] = {u"am", u"pm"};
  symbols->setAmPmStrings(ampm, 2);
  // The formatter takes ownership of the symbols.
  fmt.adoptDateFormatSymbols(symbols.release());
  // Without this the text would use the default zone while the year was compared in the requested
  // one.
  fmt.setTimeZone(*zone);
  icu::UnicodeString out;
  fmt.format(toUDate(date), out);
  return utf8(out);
}

} // namespace orv
