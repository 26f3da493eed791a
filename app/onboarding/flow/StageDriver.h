#pragma once

#include "base/Clock.h"

#include <string>
#include <vector>

namespace orv {

// One frame of a looping stage: progress p in [0, 1], the seam fade in [0, 1] and the seconds
// since the stage's start (not wrapped by the loop).
struct StageFrame {
  double p = 0;
  double fade = 0;
  double elapsed = 0;
  bool operator==(const StageFrame&) const = default;
};

// The clock of the onboarding's looping stages: p rises over `duration`, holds 1 for `dwell`,
// and each loop fades in and out over `seamFade` at its seams. Everything is a function of the
// time since `start`; in still mode the stage shows its final frame.
class StageDriver {
public:
  StageDriver(double duration, double dwell, TimePoint start, double seamFade = 0.45);

  // The frame `elapsed` seconds after the start; a clock set back wraps into the loop too.
  static StageFrame frameAt(double duration, double dwell, double seamFade, double elapsed);
  // The frame at `now`; (1, 1, 0) in still mode.
  StageFrame frame(TimePoint now) const;

  // Reduce motion is on, or the process was launched with "--ui-snapshot"; read at each call.
  static bool isStill();
  // The launch arguments isStill() reads; the process's own command line unless set.
  static void setLaunchArguments(std::vector<std::string> arguments);

  double duration() const { return duration_; }
  double dwell() const { return dwell_; }
  double seamFade() const { return seamFade_; }
  TimePoint start() const { return start_; }

private:
  double duration_;
  double dwell_;
  double seamFade_;
  TimePoint start_;
};

} // namespace orv
