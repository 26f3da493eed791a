#pragma once

#include "base/Executor.h"
#include "platform/hotkeys/KeyChord.h"
#include "platform/hotkeys/KeyMonitor.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace orv {

class SettingsStore;

// The key monitor of a Wayland session: the compositor's own bindings (a command run by sway,
// a global-shortcuts portal) report presses and releases of the dictation key and its chords,
// and the monitor turns each into the key events the X11 monitor gives for the same keys, so
// the same gestures follow. press() and release() may be called from any thread; the events are
// handed to `main`. A press of a chord already down (a repeat), a release without its press
// and one stamped before the last press are ignored, but a press that came while the chord was
// down stamped after the release that ends it (two commands overtook each other) follows that
// release; a stamp later than its arrival counts as its arrival, and a press of the key ends an
// undo chord still down. A release of the key (alone,
// with Super or with Alt) ends every chord on the key, and M's release ends the key too, since a
// compositor reports only the release of the combination still held.
class ChordKeyMonitor final : public KeyMonitor {
public:
  struct Options {
    std::string fnKeySym; // the key the bindings are on, for hints; empty: "Control_R"
  };
  // The setting that names the key ("hotkeyFnKey", a keysym name).
  static Options optionsFromSettings(const SettingsStore& settings);

  ChordKeyMonitor(Executor& main, Options options);
  ~ChordKeyMonitor() override;

  bool start(Handlers handlers) override;
  void stop() override;
  bool isRunning() const override;
  // The chord's M comes from a binding of its own and never reaches another application, so
  // the grab is always had.
  bool enableChordGrab(bool enabled) override;
  bool isChordGrabEnabled() const override;
  // Z of the undo chord is reported only while a take offers undo, as on X11.
  void setUndoKeysEnabled(bool enabled) override;
  std::string fnKeyName() const override { return fnKeySym_; }

  // `monotonicNs`: CLOCK_MONOTONIC when the binding fired (at most now).
  void press(KeyChord chord, int64_t monotonicNs);
  void release(KeyChord chord, int64_t monotonicNs);
  // Whether the keys of any chord are held now.
  bool anyChordDown() const;
  // CLOCK_MONOTONIC of the last release of any chord; none yet: the lowest value.
  int64_t lastReleaseNs() const;

private:
  struct State;
  void handle(KeyChord chord, bool down, int64_t monotonicNs);

  Executor& main_;
  std::string fnKeySym_;
  std::shared_ptr<State> state_; // shared with posted work, which outlives nothing else
};

} // namespace orv
