#pragma once

#include "platform/hotkeys/KeyEvent.h"

#include <functional>

namespace orv {

// System-wide key events, reduced to what the hot keys use: a flags-changed event for every
// change of Shift, Control, Option, Command or Fn, and key-down/key-up of Space and M. No other
// key is reported or kept. Handlers run on the executor the monitor was made with.
class KeyMonitor {
public:
  struct Handlers {
    std::function<void(const KeyEvent&)> onFlagsChanged;
    std::function<void(const KeyEvent&)> onKeyDown;
    std::function<void(const KeyEvent&)> onKeyUp;
  };

  virtual ~KeyMonitor() = default;
  virtual bool start(Handlers handlers) = 0;
  virtual void stop() = 0;
  virtual bool isRunning() const = 0;

  // While enabled, M is taken from every other application whenever Fn is held alone (its
  // key-down, repeats and key-up), so only this monitor sees it. False when the grab cannot
  // be had.
  virtual bool enableChordGrab(bool enabled) = 0;
  virtual bool isChordGrabEnabled() const = 0;
};

} // namespace orv
