#pragma once

#include "base/Clock.h"

#include <string>

namespace orv {

// A moment as the user's locale writes a medium date with a short time ("17 Dec 2026, 14:05"),
// in the current time zone; empty when ICU has no format for the locale.
std::string mediumDateShortTime(WallTime moment);

} // namespace orv
