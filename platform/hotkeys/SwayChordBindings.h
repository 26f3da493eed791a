#pragma once

#include "platform/hotkeys/KeyChordRequest.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace orv {

class ChordKeyMonitor;

// sway's own bindings of the keys, heard on its IPC socket: a binding whose command is
// "nop orvindle press dictation" (and the like) starts no program, and sway tells each subscriber
// of its binding events as it runs it, so a press reaches the chord monitor at once, stamped on
// arrival. Other compositors' bindings run `orvindle-key ...` instead.
class SwayChordBindings {
public:
  // `monitor` outlives stop().
  SwayChordBindings(ChordKeyMonitor& monitor, std::string swaySocket);
  ~SwayChordBindings();
  SwayChordBindings(const SwayChordBindings&) = delete;
  SwayChordBindings& operator=(const SwayChordBindings&) = delete;

  // Listens on a thread of its own until stop().
  void start();
  void stop();

  // The press or release a binding's command stands for: "nop orvindle press dictation",
  // "nop orvindle release meeting", ...; nothing for any other command.
  static std::optional<KeyChordRequest> requestIn(std::string_view command, int64_t monotonicNs);

private:
  void listen();
  // Whether a request is one of the key's chords as a hand makes it; keeps track of the key.
  bool keyChordFollows(const KeyChordRequest& request);

  ChordKeyMonitor& monitor_;
  std::string socket_;
  std::atomic<bool> stopping_{false};
  bool keyHeld_ = false; // on the listening thread only
  std::thread thread_;
};

} // namespace orv
