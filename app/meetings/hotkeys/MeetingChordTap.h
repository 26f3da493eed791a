#pragma once

#include "base/Executor.h"
#include "platform/hotkeys/KeyEvent.h"

#include <functional>
#include <memory>

namespace orv {

class KeyMonitor;

// Fn+M taken from the application in front: the key monitor holds each M press until it knows
// whether Fn was down, keeping a chord's M from the focused field and handing any other M on;
// the tap reports the chord once per press.
class MeetingChordTap {
public:
  MeetingChordTap(Executor& main);
  ~MeetingChordTap();

  std::function<bool()> isFnDown = [] { return false; };
  std::function<void()> onChord = [] {};

  // Asks `monitor` for the M grab; on refusal logs and stays inactive (the passive path then
  // handles Fn+M).
  void start(KeyMonitor& monitor);
  void stop();
  bool isActive() const { return isActive_; }

  // M key events from the monitor; true when the event belongs to a chord (swallowed).
  bool handleKeyDown(const KeyEvent& event);
  bool handleKeyUp(const KeyEvent& event);

private:
  Executor& main_;
  KeyMonitor* monitor_ = nullptr;
  bool isActive_ = false;
  bool swallowNextKeyUp_ = false;
  std::shared_ptr<MeetingChordTap*> self_;
};

} // namespace orv
