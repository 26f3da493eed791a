#pragma once

#include <string>

namespace orv {

// "m:ss" of a duration: minutes without leading zeros, no hour field (3725 s gives "62:05").
// Negative or non-finite input gives "0:00".
std::string formatDuration(double seconds);

} // namespace orv
