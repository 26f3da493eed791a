/*
 * Stands in for a real key source: flags(), keyDown() and keyUp() call the handlers given to
 * start() directly, on the caller's thread, and do nothing before start() or after stop().
 */
#pragma once

#include "platform/hotkeys/KeyMonitor.h"

namespace orv {

// A key monitor that callers' tests drive by hand.
class ScriptedKeyMonitor final : public KeyMonitor {
public:
  bool start(Handlers handlers) override {
    handlers_ = std::move(handlers);
    running_ = true;
    return true;
  }
  void stop() override {
    running_ = false;
    grab_ = false;
    handlers_ = {};
  }
  bool isRunning() const override { return running_; }
  bool enableChordGrab(bool enabled) override {
    // Only turning the grab on can be refused; a refusal leaves grab_ as it was, and turning it
    // off still succeeds.
    if (enabled && refuseGrab)
      return false;
    grab_ = enabled;
    return true;
  }
  bool isChordGrabEnabled() const override { return grab_; }

  void flags(const KeyEvent& e) {
    if (running_ && handlers_.onFlagsChanged)
      handlers_.onFlagsChanged(e);
  }
  void keyDown(const KeyEvent& e) {
    if (running_ && handlers_.onKeyDown)
      handlers_.onKeyDown(e);
  }
  void keyUp(const KeyEvent& e) {
    if (running_ && handlers_.onKeyUp)
      handlers_.onKeyUp(e);
  }

  bool refuseGrab = false;

private:
  Handlers handlers_;
  bool running_ = false;
  bool grab_ = false;
};

} // namespace orv
