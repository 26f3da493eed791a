/*
 * Claims M presses made while Fn is held and posts onChord to the main executor. A successful
 * start opens the path: handleKeyDown swallows the press, then handleKeyUp swallows its release.
 * stop closes it.
 */
#include "app/meetings/hotkeys/MeetingChordTap.h"

#include "base/Log.h"
#include "platform/hotkeys/KeyMonitor.h"

namespace orv {

MeetingChordTap::MeetingChordTap(Executor& main)
    : main_(main), self_(std::make_shared<MeetingChordTap*>(this)) {}

MeetingChordTap::~MeetingChordTap() {
  stop();
}

void MeetingChordTap::start(KeyMonitor& monitor) {
  if (isActive_)
    return;
  if (!monitor.enableChordGrab(true)) {
    Log::line("Hotkey", "Fn+M tap unavailable, falling back to the passive monitor");
    return;
  }
  monitor_ = &monitor;
  isActive_ = true;
}

void MeetingChordTap::stop() {
  if (monitor_ && monitor_->isRunning())
    monitor_->enableChordGrab(false);
  monitor_ = nullptr;
  isActive_ = false;
  swallowNextKeyUp_ = false;
}

bool MeetingChordTap::handleKeyDown(const KeyEvent& event) {
  if (!isActive_ || event.keyCode != KeyCode::m)
    return false;
  if (event.flags & ModifierFlag::others)
    return false;
  const bool fnHeld = isFnDown() || (event.flags & ModifierFlag::fn);
  if (!fnHeld)
    return false;
  // A repeat is swallowed but posts nothing, so holding the keys gives one chord. The flag lets
  // the release be swallowed even if Fn goes up before M.
  swallowNextKeyUp_ = true;
  if (event.isRepeat)
    return true;
  // A chord still queued when the tap is destroyed finds the pointer expired and does nothing.
  std::weak_ptr<MeetingChordTap*> weak = self_;
  main_.post([weak] {
    if (auto self = weak.lock())
      (*self)->onChord();
  });
  return true;
}

bool MeetingChordTap::handleKeyUp(const KeyEvent& event) {
  if (event.keyCode != KeyCode::m || !swallowNextKeyUp_)
    return false;
  swallowNextKeyUp_ = false;
  return true;
}

} // namespace orv
