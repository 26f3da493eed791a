#pragma once

#include <functional>
#include <memory>

namespace orv {

// Tells when the machine is about to sleep or has woken, the login session turns inactive or
// active again, and the screen saver comes on or goes off: logind's "PrepareForSleep" and the
// session's "Active" property on the system bus, the screen saver's "ActiveChanged" on the
// session bus. Each change calls `asleep` or `awake` on the thread that made the watch, as its
// GLib main context is run (the GUI thread's, under Qt). A bus or service that is missing is
// left out. Uses connections of its own, closed when the watch ends.
class SleepWatch {
public:
  SleepWatch(std::function<void()> asleep, std::function<void()> awake);
  ~SleepWatch();
  SleepWatch(const SleepWatch&) = delete;
  SleepWatch& operator=(const SleepWatch&) = delete;

  // Ends the watch; nothing is called afterwards.
  void stop();
  // The signals subscribed to (0 to 4).
  int subscriptions() const;

private:
  struct State;
  std::unique_ptr<State> state_;
};

} // namespace orv
