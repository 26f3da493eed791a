#pragma once

#include "base/Clock.h"
#include "base/DurationText.h"

#include <string>

namespace orv {

// How long ago `date` was, in words of the current locale ("2 hours ago"); a future date reads
// as the present moment.
std::string formatRelativeDate(WallTime date);
std::string formatRelativeDate(WallTime date, WallTime now, const std::string& locale);

// "Thu 5 Mar, 2:07 pm" within the current year, "Mon 30 Dec 2024, 9:05 am" otherwise, in the
// current time zone.
std::string formatDateTime(WallTime date);
// `timeZone` is an IANA identifier; empty means the current zone.
std::string formatDateTime(WallTime date, WallTime now, const std::string& timeZone);

} // namespace orv
