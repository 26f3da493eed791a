#include "platform/hotkeys/PressOnlyShortcut.h"

#include <algorithm>

namespace orv {
namespace {

int64_t ns(std::chrono::milliseconds ms) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(ms).count();
}

} // namespace

bool PressOnlyShortcut::run(int64_t monotonicNs) {
  if (lastRunNs_ == never || !timing_.repeats) {
    lastRunNs_ = monotonicNs;
    repeating_ = earlyPress_ = false;
    return true;
  }
  const int64_t gap = monotonicNs - lastRunNs_;
  const int64_t slack = ns(timing_.slack);
  const int64_t delay = ns(timing_.repeatDelay);
  // A command that started before the last one reported in after it; a run of a series.
  const bool inSeries = (repeating_ || earlyPress_) && gap <= ns(timing_.repeatInterval) + slack;
  const bool firstRepeat =
      !repeating_ && gap >= delay - ns(timing_.earlyMargin) && gap <= delay + slack;
  if (gap < 0 || inSeries || firstRepeat) {
    lastRunNs_ = std::max(lastRunNs_, monotonicNs);
    repeating_ = true;
    earlyPress_ = false;
    return false;
  }
  earlyPress_ = !repeating_ && gap < delay;
  lastRunNs_ = monotonicNs;
  repeating_ = false;
  return true;
}

std::chrono::nanoseconds PressOnlyShortcut::untilKeysUp(int64_t nowNs) const {
  if (lastRunNs_ == never)
    return std::chrono::nanoseconds(0);
  // No repeat yet: a key still held would repeat once the delay is over.
  const std::chrono::milliseconds quiet =
      !timing_.repeats
          ? timing_.slack
          : (repeating_ ? timing_.repeatInterval : timing_.repeatDelay) + timing_.slack;
  const int64_t upAt = lastRunNs_ + ns(quiet);
  return std::chrono::nanoseconds(std::max<int64_t>(0, upAt - nowNs));
}

} // namespace orv
