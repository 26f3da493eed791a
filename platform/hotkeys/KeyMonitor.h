#pragma once

#include "platform/hotkeys/KeyEvent.h"

#include <functional>
#include <string>

namespace orv {

// System-wide key events, reduced to what the hot keys use: a flags-changed event for every
// change of Shift, Control, Option, Command or Fn, key-down/key-up of Space and M, and, only
// while undo keys are asked for, key-down/key-up of Z, T and Escape. No other key is reported
// or kept. Handlers run on the executor the monitor was made with.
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

  // The keysym of the key that acts as Fn, for the hints; empty until started or when the
  // monitor does not know it.
  virtual std::string fnKeyName() const { return {}; }

  // While enabled (a take offers undo), Z, T and Escape are reported too; Escape carries the
  // Caps Lock flag when it is on. They are only observed, never taken from other applications.
  virtual void setUndoKeysEnabled(bool enabled) { undoKeys_ = enabled; }
  bool undoKeysEnabled() const { return undoKeys_; }

private:
  bool undoKeys_ = false;
};

} // namespace orv
