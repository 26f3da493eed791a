#pragma once

#include "base/Clock.h"

namespace orv {

// The thin bar that fills by itself while work of unknown length runs: not told the work's
// progress, it follows a curve of the time since it (re)started and never passes 92 %.
class PillProgressBar {
public:
  // 85 % eased in over the first 2 s, then creeping 2 % a second up to 92 %.
  static double progress(double elapsed);

  PillProgressBar(bool isActive, TimePoint now) : isActive_(isActive), startedAt_(now) {}

  // Appearing restarts from empty, active or not.
  void appear(TimePoint now);
  // Turning active restarts from empty; turning inactive freezes the fill.
  void setActive(bool active, TimePoint now);
  // A frame: an active bar recomputes its fill, an inactive one keeps it.
  void tick(TimePoint now);

  bool isActive() const { return isActive_; }
  double fill() const { return progress_; }
  TimePoint startedAt() const { return startedAt_; }

private:
  bool isActive_;
  TimePoint startedAt_;
  double progress_ = 0;
};

} // namespace orv
