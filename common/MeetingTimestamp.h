#pragma once

#include <cstdint>
#include <string>

namespace orv {

// The clock text of a position in a meeting: "m:ss" below an hour, "h:mm:ss" from an hour on.
// A negative position reads as 0:00.
std::string formatMeetingTimestamp(int64_t ms);

} // namespace orv
