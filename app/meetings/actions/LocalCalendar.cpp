#include "app/meetings/actions/LocalCalendar.h"

#include "base/TimeZoneName.h"

#include <unicode/timezone.h>

namespace orv {

std::unique_ptr<icu::Calendar> localCalendarAt(WallTime t) {
  UErrorCode status = U_ZERO_ERROR;
  auto* zone = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(TimeZoneName::current()));
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(zone, status));
  if (U_FAILURE(status))
    return nullptr;
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch());
  calendar->setTime(static_cast<UDate>(millis.count()), status);
  return calendar;
}

} // namespace orv
