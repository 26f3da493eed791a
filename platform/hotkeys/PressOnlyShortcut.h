#pragma once

#include <chrono>
#include <cstdint>
#include <limits>

namespace orv {

// A desktop shortcut that reports presses only (GNOME's custom shortcuts run their command at
// the press and again for each repeat of the held keys: the first about the repeat delay after
// the press, then one every repeat interval). A repeat is never alone: held keys give a run
// every interval after the first repeat, while a person's next tap gives one. So a run soon
// enough after a press for a first repeat to fall there (a person ends a take and starts the
// next a fraction of a second apart) is a press that is not sure yet: it may act at once, and
// a run within a few intervals after it shows it was the first repeat of held keys, which is
// then undone. A run within the interval after a repeat is one too; a run later than that, or
// later than the delay after a press, is a sure press. It also says when the shortcut's keys
// can be taken to be up: no repeat came for longer than the interval, or none at all for longer
// than the delay. Runs are stamped when the desktop started the command's process, so `slack`
// allows for a desktop that runs one late on a busy machine. Not thread-safe: one caller at a
// time.
class PressOnlyShortcut {
public:
  struct Timing {
    std::chrono::milliseconds repeatDelay{500};
    std::chrono::milliseconds repeatInterval{30};
    bool repeats = true; // false: the desktop repeats no held key
    std::chrono::milliseconds slack{200};
  };

  enum class Run {
    press,        // a new press
    unsurePress,  // a new press, unless a run within `seriesWithin()` shows it was a repeat
    repeat,       // a repeat of the held keys
    undoesUnsure, // a repeat showing that the unsure press before it was the first repeat
  };

  // How many repeat intervals after an unsure press a run shows that press was a repeat.
  static constexpr int seriesIntervals = 3;

  PressOnlyShortcut() = default;
  explicit PressOnlyShortcut(Timing timing) : timing_(timing) {}

  void setTiming(Timing timing) { timing_ = timing; }
  const Timing& timing() const { return timing_; }

  // A run of the shortcut stamped `monotonicNs`.
  Run run(int64_t monotonicNs);
  // How long after an unsure press a run of its series may be stamped: once a run stamped
  // later came, or none came for this long (and a moment more for it to reach us), it stands.
  std::chrono::milliseconds seriesWithin() const;
  // Whether the press run stamped `monotonicNs` still counts as one: no later run undid it.
  bool stands(int64_t monotonicNs) const { return monotonicNs != undoneNs_; }
  // How long after `nowNs` the keys of the last press are up; zero when they are already.
  std::chrono::nanoseconds untilKeysUp(int64_t nowNs) const;

private:
  static constexpr int64_t never = std::numeric_limits<int64_t>::min();

  Timing timing_;
  int64_t lastRunNs_ = never;
  bool repeating_ = false; // a repeat came since the last press
  bool unsure_ = false;    // the last run was an unsure press
  int64_t undoneNs_ = never;
};

} // namespace orv
