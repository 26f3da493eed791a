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
    repeating_ = false;
    return true;
  }
  const int64_t gap = monotonicNs - lastRunNs_;
  const int64_t slack = ns(timing_.slack);
  bool repeat;
  if (gap < 0) // a command that started before the last one reported in after it
    repeat = true;
  else if (repeating_)
    repeat = gap <= ns(timing_.repeatInterval) + slack;
  else // the first repeat comes about the delay after the press; a second press as soon as
       // that cannot be told from it (and commands started on a busy machine bunch up)
    repeat = gap <= ns(timing_.repeatDelay) + slack;
  if (repeat) {
    lastRunNs_ = std::max(lastRunNs_, monotonicNs);
    repeating_ = true;
    return false;
  }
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
