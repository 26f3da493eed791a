/*
 * Turns milliseconds into clock text, dropping the fraction of a second.
 */
#include "common/MeetingTimestamp.h"

#include <algorithm>
#include <cstdio>

namespace orv {

std::string formatMeetingTimestamp(int64_t ms) {
  ms = std::max<int64_t>(ms, 0);
  const int64_t totalSeconds = ms / 1000;
  const long long seconds = totalSeconds % 60;
  // For 3'725'000 ms, 3725 % 3600 leaves 125 s, so 2 minutes; the result is 1:02:05.
  const long long minutes = totalSeconds % 3600 / 60;
  char buf[48];
  if (ms < 3'600'000)
    std::snprintf(buf, sizeof buf, "%lld:%02lld", minutes, seconds);
  else
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(ms / 3'600'000),
                  minutes, seconds);
  return buf;
}

} // namespace orv
