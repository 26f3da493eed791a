#pragma once

#include "app/dictation/panel/TakeNudges.h"

#include <functional>

namespace orv {

// The nudge centre, as far as the launch routine, the hot keys and a take's delivery use it. The
// nudges themselves (and the notch that shows them) are not part of this build: `start` only
// marks the centre as running, and what takes report is counted but shows nothing.
class NudgeCenter final : public TakeNudges {
public:
  static NudgeCenter& shared();

  // Whether a dictation panel is showing; set by the application delegate.
  std::function<bool()> isPillBusy = [] { return false; };

  // Once per process; later calls do nothing.
  void start() { started_ = true; }
  bool isStarted() const { return started_; }
  void noteTakeDuration(double seconds) { lastTakeSeconds_ = seconds; }
  double lastTakeSeconds() const { return lastTakeSeconds_; }

  void noteClipboardFallback(bool) override { ++fallbackStreak; }
  void resetClipboardFallbackStreak() override { fallbackStreak = 0; }
  void recordDictatedWords(const std::string&) override {}
  void noteSilentTake() override { ++silentTakes; }
  // Takes in a row that the user had to paste by hand; takes without speech.
  int fallbackStreak = 0;
  int silentTakes = 0;

private:
  bool started_ = false;
  double lastTakeSeconds_ = 0;
};

} // namespace orv
