#pragma once

#include <chrono>
#include <deque>
#include <mutex>

namespace orv {

// Key events this process is about to press itself (the paste chord, and the user's held keys
// let go around it and pressed again), so that the global key monitor, which sees every key of
// the desktop, does not take them for the user's: a held dictation key let go for a paste would
// end the take being recorded. Each expected event is matched once, for a short while.
// Thread-safe: the chord is pressed on one thread and the monitor reads on another.
class SyntheticKeyEvents {
public:
  static SyntheticKeyEvents& shared();

  // `keycode` in the desktop's own numbering (an X key code), pressed or released.
  void expect(int keycode, bool press);
  // Whether the event was one of ours (it is then no longer expected).
  bool consume(int keycode, bool press);

private:
  struct Expected {
    int keycode;
    bool press;
    std::chrono::steady_clock::time_point at;
  };
  std::mutex mutex_;
  std::deque<Expected> expected_;
};

} // namespace orv
