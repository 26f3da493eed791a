#pragma once

#include <functional>

namespace orv {

// The nudge centre, as far as the launch routine and the hot keys use it. The nudges themselves
// (and the notch that shows them) are not part of this build: `start` only marks the centre as
// running and `noteTakeDuration` shows nothing.
class NudgeCenter {
public:
  static NudgeCenter& shared();

  // Whether a dictation panel is showing; set by the application delegate.
  std::function<bool()> isPillBusy = [] { return false; };

  // Once per process; later calls do nothing.
  void start() { started_ = true; }
  bool isStarted() const { return started_; }
  void noteTakeDuration(double seconds) { lastTakeSeconds_ = seconds; }
  double lastTakeSeconds() const { return lastTakeSeconds_; }

private:
  bool started_ = false;
  double lastTakeSeconds_ = 0;
};

} // namespace orv
