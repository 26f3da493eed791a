#pragma once

namespace orv {

// Timing state of one track's stall watchdog; times are system uptime (CLOCK_MONOTONIC) in
// seconds. The capture service decides when a track counts as stalled and restarts it.
struct MeetingCaptureStallWatch {
  double silenceLimit = 0;
  double firstBackoff = 0; // what `backoff` returns to on every buffer
  double longestBackoff = 0;
  double lastBuffer = 0;
  double nextRestartAllowed = 0;
  double backoff = 0;
  int restarts = 0;

  // A buffer arrived at `uptime`; `restarts` is left alone.
  void noteBuffer(double uptime);
};

} // namespace orv
