#pragma once

#include "base/Clock.h"

#include <unicode/calendar.h>

#include <memory>

namespace orv {

// A calendar in the user's current time zone set to `t`; none when ICU cannot make one.
std::unique_ptr<icu::Calendar> localCalendarAt(WallTime t);

} // namespace orv
