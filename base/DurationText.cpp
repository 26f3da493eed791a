/*
 * Formats seconds as minutes and seconds, dropping fractions: 59.9 gives "0:59".
 */
#include "base/DurationText.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace orv {

std::string formatDuration(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0)
    seconds = 0;
  // Keeps the cast within int64_t, which ends near 9.22e18.
  if (seconds > 9.2e18)
    seconds = 9.2e18;
  auto n = static_cast<int64_t>(seconds);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%" PRId64 ":%02d", n / 60, int(n % 60));
  return buf;
}

} // namespace orv
