#pragma once

#include "app/dictation/hotkeys/HotkeyGestures.h"
#include "app/dictation/panel/DictationTakeController.h"
#include "base/OwnerToken.h"
#include "platform/hotkeys/KeyEvent.h"
#include "platform/hotkeys/KeyMonitor.h"

#include <functional>
#include <memory>

namespace orv {

// A take's road from the dictation key to its transcript, one member a hop:
//   1. `keyMonitor`: X11's raw keys or the compositor's bindings hand each key to the road;
//   2. `gestures`: the dictation key's gestures (hold, double tap, Super+key, Alt+key, key+M)
//      turn the keys into takes started and stopped;
//   3. the gestures' `dictationGate`: whether a take may start now (signed in, onboarded,
//      nothing else recording);
//   4. `makeTake`: the take's controller (the floating panel's, over the parts every take
//      shares, `TakeParts`) that records it, and at the key's release hands the recording to
//      the transcriber (`finishTake`).
// Keys that are not the take's (the undo keys, the meeting chord) are handed to those who take
// them before the gestures see them. The shell builds the road; main thread only.
class TakeRoad {
public:
  struct Environment {
    // Made anew each time the keys start: a newly chosen dictation key is read then.
    std::function<std::unique_ptr<KeyMonitor>()> makeKeyMonitor;
    // The gestures' own needs; their take controllers come from `makeTake`.
    HotkeyGestures::Environment gestures;
    std::function<std::shared_ptr<DictationTakeController>()> makeTake;
    // A key down that another listener takes (true): the gestures never see it. Absent: none.
    std::function<bool(const KeyEvent&)> takesKeyDown;
    // The meeting chord's tap handles M itself while it is active. Absent: never.
    std::function<bool()> chordTapActive;
    std::function<void(const KeyEvent&)> keyUp; // absent: no one listens
  };

  explicit TakeRoad(Environment env);
  TakeRoad(const TakeRoad&) = delete;
  TakeRoad& operator=(const TakeRoad&) = delete;

  // Hop 1. Makes the key monitor and starts it with the road's handlers; false, with no
  // monitor, when it cannot start (no display).
  bool startKeys();
  // A pending hold comes to nothing, and the monitor stops and goes.
  void stopKeys();
  // Absent while the keys are stopped.
  KeyMonitor* keyMonitor() const { return keyMonitor_.get(); }
  // What the monitor hands on.
  void flagsChanged(const KeyEvent& event);
  void keyDown(const KeyEvent& event);
  void keyUp(const KeyEvent& event);

  // Hop 2.
  HotkeyGestures& gestures() { return gestures_; }
  const HotkeyGestures& gestures() const { return gestures_; }
  // Hop 4: the take on screen, made by `makeTake`; null when none is.
  const std::shared_ptr<DictationTakeController>& take() const {
    return gestures_.floatingPanelController();
  }

private:
  static HotkeyGestures::Environment gesturesMakingTakes(Environment& env);

  Environment env_;
  HotkeyGestures gestures_;
  std::unique_ptr<KeyMonitor> keyMonitor_;
  OwnerToken<TakeRoad> life_{this}; // last: ends first
};

} // namespace orv
