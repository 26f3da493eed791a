/*
 * Keeps recent presses as pairs of times, dropping old ones whenever a new one is recorded.
 */
#include "platform/hotkeys/ShortcutPressLog.h"

#include <algorithm>

namespace orv {

void ShortcutPressLog::record(int64_t stampedNs, int64_t heardNs) {
  presses_.push_back({stampedNs, heardNs});
  while (!presses_.empty() && presses_.front().heardNs < heardNs - keptNs)
    presses_.pop_front();
}

bool ShortcutPressLog::heardLate(int64_t fromNs, int64_t untilNs) const {
  return std::any_of(presses_.begin(), presses_.end(), [&](const Press& press) {
    // Stamped at 10 and heard at 40, a press matches from 20 until 30.
    return press.stampedNs <= untilNs && press.heardNs >= fromNs;
  });
}

} // namespace orv
