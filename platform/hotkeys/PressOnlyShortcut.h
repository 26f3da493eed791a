#pragma once

#include <chrono>
#include <cstdint>
#include <limits>

namespace orv {

// A desktop shortcut that reports presses only (GNOME's custom shortcuts run their command at
// the press and again for each repeat of the held keys: the first about the repeat delay after
// the press, then one every repeat interval). Tells a repeat from a new press by the time since
// the last run: no repeat can come before the delay after a press, so a run well before it is a
// press (a person ends a take and starts the next a fraction of a second apart); a run about
// the delay after a press, or within the interval after a repeat, is a repeat. It also says when
// the shortcut's keys can be taken to be up: no repeat came for longer than the interval, or
// none at all for longer than the delay. Runs are stamped when the desktop started the command's
// process, so `slack` allows for a desktop that runs it late on a busy machine, and
// `earlyMargin` for a press whose command started later than its first repeat's. Not
// thread-safe: one caller at a time.
class PressOnlyShortcut {
public:
  struct Timing {
    std::chrono::milliseconds repeatDelay{500};
    std::chrono::milliseconds repeatInterval{30};
    bool repeats = true; // false: the desktop repeats no held key
    std::chrono::milliseconds slack{200};
    std::chrono::milliseconds earlyMargin{50};
  };

  PressOnlyShortcut() = default;
  explicit PressOnlyShortcut(Timing timing) : timing_(timing) {}

  void setTiming(Timing timing) { timing_ = timing; }
  const Timing& timing() const { return timing_; }

  // A run of the shortcut stamped `monotonicNs`: true for a new press, false for a repeat.
  bool run(int64_t monotonicNs);
  // How long after `nowNs` the keys of the last press are up; zero when they are already.
  std::chrono::nanoseconds untilKeysUp(int64_t nowNs) const;

private:
  static constexpr int64_t never = std::numeric_limits<int64_t>::min();

  Timing timing_;
  int64_t lastRunNs_ = never;
  bool repeating_ = false; // a repeat came since the last press
  // The last press came before the delay after the run before it: should it have been a first
  // repeat stamped early, the runs of its series follow within the interval.
  bool earlyPress_ = false;
};

} // namespace orv
