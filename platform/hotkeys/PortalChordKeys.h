#pragma once

#include "platform/hotkeys/GlobalShortcutsPortal.h"
#include "platform/hotkeys/KeyChord.h"
#include "platform/hotkeys/PortalKeysStatus.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orv {

class ChordKeyMonitor;

// The dictation key and its chords as shortcuts of the desktop's global-shortcuts portal: each
// chord is one shortcut, its activation the press and its deactivation the release, fed into
// the chord key monitor with this process's own monotonic time. A portal that goes away
// releases what it held down, so no take stays recording.
class PortalChordKeys {
public:
  // The desktop file's name, and the application id the portal knows Orvindle by.
  static constexpr const char* appId = "com.orvindle.Orvindle";

  struct Options {
    std::string busAddress; // empty: the session bus
    std::string appId = PortalChordKeys::appId;
    // Told of each activation (CLOCK_MONOTONIC as it arrived) on the portal's thread, before
    // the monitor is.
    std::function<void(int64_t)> activated;
  };

  // The shortcuts asked for: a description and a default the desktops accept (a modifier
  // alone is no global shortcut there) and a hand can hold while speaking.
  static std::vector<PortalShortcut> shortcuts();
  static std::string shortcutId(KeyChord chord) { return std::string(keyChordName(chord)); }

  PortalChordKeys(ChordKeyMonitor& monitor, Options options);
  ~PortalChordKeys();
  PortalChordKeys(const PortalChordKeys&) = delete;
  PortalChordKeys& operator=(const PortalChordKeys&) = delete;

  // `onChange` runs on the portal's thread after every change of the status.
  void start(std::function<void(const PortalKeysStatus&)> onChange);
  void stop();
  void refresh();
  void configure();
  PortalKeysStatus status() const;

private:
  void update(const std::function<void(PortalKeysStatus&)>& change);
  void releaseHeld();

  ChordKeyMonitor& monitor_;
  GlobalShortcutsPortal portal_;
  const std::function<void(int64_t)> activated_;
  std::function<void(const PortalKeysStatus&)> onChange_;
  mutable std::mutex mutex_;
  PortalKeysStatus status_;
  std::vector<KeyChord> held_;
};

} // namespace orv
