#pragma once

#include "base/Executor.h"
#include "platform/hotkeys/KeyMonitor.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace orv {

class SettingsStore;

// Key monitor over X11 XInput 2.1 raw key events. Raw events carry no modifier state, so the
// monitor keeps it from the modifier keys it sees and reports each change as a flags-changed
// event. The configured Fn key raises only the Fn flag. Events are handed to `main`.
class X11KeyMonitor final : public KeyMonitor {
public:
  struct Options {
    std::string display;  // empty: $DISPLAY
    std::string fnKeySym; // keysym name; empty: "XF86Fn" when the keyboard has it, else "Control_R"
  };
  // The setting that names the Fn key ("hotkeyFnKey", a keysym name).
  static Options optionsFromSettings(const SettingsStore& settings);

  X11KeyMonitor(Executor& main, Options options);
  ~X11KeyMonitor() override;

  bool start(Handlers handlers) override;
  void stop() override;
  bool isRunning() const override { return running_; }
  bool enableChordGrab(bool enabled) override;
  bool isChordGrabEnabled() const override { return chordGrab_; }
  void setUndoKeysEnabled(bool enabled) override {
    KeyMonitor::setUndoKeysEnabled(enabled);
    reportUndoKeys_ = enabled;
  }

  // The keysym name in use as Fn (after start).
  std::string fnKeyName() const override;
  // How often the monitor's thread has woken since start: at rest it sleeps.
  uint64_t loopWakeups() const { return loopWakeups_; }

private:
  struct X;
  void run();
  void handleRaw(int type, int keycode);
  bool grabM(bool grab); // with the display lock held
  // The grabbed M presses, kept or replayed; with the lock held.
  void answerGrabbedKeys();
  bool fnChordHeld();

  Executor& main_;
  Options options_;
  std::unique_ptr<X> x_;
  std::shared_ptr<Handlers> handlers_;
  std::thread thread_;
  mutable std::mutex mutex_; // guards every Xlib call
  std::atomic<bool> running_{false};
  std::atomic<bool> chordGrab_{false};
  std::atomic<bool> reportUndoKeys_{false}; // read on the monitor's thread
  std::atomic<bool> displayLost_{false};    // set by Xlib when a connection breaks
  std::atomic<uint64_t> loopWakeups_{0};
  int wakeFds_[2] = {-1, -1};
};

} // namespace orv
