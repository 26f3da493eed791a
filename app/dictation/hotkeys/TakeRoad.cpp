/*
 * Puts a key monitor in front of the gestures: key-downs pass an optional outside listener first,
 * flag changes go straight to the gestures, and key-ups reach only a listener.
 */
#include "app/dictation/hotkeys/TakeRoad.h"

#include <utility>

namespace orv {

// Moves `gestures` and `makeTake` out of `env_`, so neither may be used from there afterwards, and
// `env_` must stay declared before `gestures_`.
HotkeyGestures::Environment TakeRoad::gesturesMakingTakes(Environment& env) {
  HotkeyGestures::Environment gestures = std::move(env.gestures);
  gestures.makeTakeController = std::move(env.makeTake);
  return gestures;
}

TakeRoad::TakeRoad(Environment env) : env_(std::move(env)), gestures_(gesturesMakingTakes(env_)) {}

bool TakeRoad::startKeys() {
  KeyMonitor::Handlers handlers;
  handlers.onFlagsChanged = life_.bind([](TakeRoad& r, const KeyEvent& e) { r.flagsChanged(e); });
  handlers.onKeyDown = life_.bind([](TakeRoad& r, const KeyEvent& e) { r.keyDown(e); });
  handlers.onKeyUp = life_.bind([](TakeRoad& r, const KeyEvent& e) { r.keyUp(e); });
  keyMonitor_ = env_.makeKeyMonitor();
  if (keyMonitor_->start(std::move(handlers)))
    return true;
  keyMonitor_.reset();
  return false;
}

void TakeRoad::stopKeys() {
  // Before the monitor goes, so that a pending hold cannot start a take whose key release would no
  // longer be heard.
  gestures_.cancelHold();
  if (keyMonitor_)
    keyMonitor_->stop();
  keyMonitor_.reset();
}

void TakeRoad::flagsChanged(const KeyEvent& event) {
  gestures_.handleFlagsChanged(event);
}

void TakeRoad::keyDown(const KeyEvent& event) {
  if (env_.takesKeyDown && env_.takesKeyDown(event))
    return;
  gestures_.handleKeyDown(event, env_.chordTapActive && env_.chordTapActive());
}

void TakeRoad::keyUp(const KeyEvent& event) {
  if (env_.keyUp)
    env_.keyUp(event);
}

} // namespace orv
