#pragma once

#include "base/Clock.h"
#include "platform/hotkeys/KeyChordRequest.h"
#include "platform/workspace/SwayIpc.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace orv {

class ChordKeyMonitor;

// sway's own bindings of the keys, heard on its IPC socket: a binding whose command is
// "nop orvindle press dictation" (and the like) starts no program, and sway tells each subscriber
// of its binding events as it runs it, so a press reaches the chord monitor at once, stamped on
// arrival. Other compositors' bindings run `orvindle-key ...` instead. When the socket ends or
// sends a frame that cannot be read (sway reloads, restarts, or a peer in its place misbehaves),
// the listener connects again after a delay that grows while tries keep failing, so the key
// comes back by itself.
class SwayChordBindings {
public:
  // The first wait before connecting again, and the longest.
  static constexpr Duration firstRetryDelay = std::chrono::milliseconds(250);
  static constexpr Duration longestRetryDelay = std::chrono::seconds(4);

  // `monitor` and `clock` (which times the waits before connecting again) outlive stop().
  SwayChordBindings(ChordKeyMonitor& monitor, std::string swaySocket,
                    const Clock& clock = Clock::system());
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
  // One connection, until it ends.
  SwayIpc::WatchEnd listenOnce();
  // Waits `delay` on the clock, or less when stop() comes; whether to go on.
  bool waitBeforeRetry(Duration delay);
  // Whether a request is one of the key's chords as a hand makes it; keeps track of the key.
  bool keyChordFollows(const KeyChordRequest& request);

  ChordKeyMonitor& monitor_;
  std::string socket_;
  const Clock& clock_;
  std::atomic<bool> stopping_{false};
  std::mutex stopMutex_;
  std::condition_variable stopped_;
  // On the listening thread only: the chord of the key held down, released when the
  // connection ends, since its release would never come.
  std::optional<KeyChord> keyHeld_;
  bool heard_ = false; // whether the last connection brought a binding event
  std::thread thread_;
};

} // namespace orv
