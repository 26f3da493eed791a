#include "platform/hotkeys/PressOnlyShortcut.h"

#include <algorithm>

namespace orv {
namespace {

int64_t ns(std::chrono::milliseconds ms) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(ms).count();
}

} // namespace

std::chrono::milliseconds PressOnlyShortcut::seriesWithin() const {
  return timing_.repeatInterval * seriesIntervals + timing_.slack;
}

PressOnlyShortcut::Run PressOnlyShortcut::run(int64_t monotonicNs) {
  if (lastRunNs_ == never || !timing_.repeats) {
    lastRunNs_ = monotonicNs;
    repeating_ = unsure_ = false;
    return Run::press;
  }
  // A command that started before the last one can report in after it: a run of a series.
  const int64_t gap = monotonicNs - lastRunNs_;
  if (unsure_ && gap <= ns(seriesWithin())) {
    undoneNs_ = lastRunNs_;
    lastRunNs_ = std::max(lastRunNs_, monotonicNs);
    repeating_ = true;
    unsure_ = false;
    return Run::undoesUnsure;
  }
  if (gap < 0 || (repeating_ && gap <= ns(timing_.repeatInterval + timing_.slack))) {
    lastRunNs_ = std::max(lastRunNs_, monotonicNs);
    repeating_ = true;
    unsure_ = false;
    return Run::repeat;
  }
  // After a press, a first repeat falls about the delay after it; a press whose command started
  // late makes it seem earlier.
  unsure_ = !repeating_ && gap <= ns(timing_.repeatDelay + timing_.slack);
  lastRunNs_ = monotonicNs;
  repeating_ = false;
  return unsure_ ? Run::unsurePress : Run::press;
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
