#pragma once

#include "base/Executor.h"
#include "base/OwnerToken.h"
#include "base/ScopedCancellable.h"

#include <functional>
#include <string>
#include <vector>

namespace orv {

// A quit the user or the session asked for (the menu's Quit, Ctrl+Q, the tray, SIGTERM): what is
// still being recorded is stopped and saved first, the way its own stop does it, and the
// application ends once everything is saved or `bound` has passed, whichever comes first.
// A second request while the first waits ends at once, unless audio being recorded is still on
// its way to where it is kept: then it ends as soon as that audio is kept (within the same
// bound). Main thread only.
class OrderlyQuit {
public:
  // Something that may hold a recording at quit: a meeting, the full-screen recording, a take.
  struct Work {
    std::string name;                 // for the log
    std::function<bool()> inProgress; // a recording is held that is not saved yet
    std::function<void()> finish;     // starts its stop-and-save
    // The quit ended while it was still in progress (the bound passed, or it was asked again).
    std::function<void()> timedOut;
    // Its recorded audio is not kept anywhere yet (a take still stopping): a second request
    // waits for it. Absent: never.
    std::function<bool()> awaitsAudio;
    // Called at the first request whether it is in progress or not: keeps at once what needs
    // no wait (a failed take's audio). Absent: nothing.
    std::function<void()> keepNow;
  };

  // `exit` ends the event loop with a status. `bound` is in seconds.
  OrderlyQuit(Executor& main, std::function<void(int)> exit, double bound);
  OrderlyQuit(const OrderlyQuit&) = delete;
  OrderlyQuit& operator=(const OrderlyQuit&) = delete;

  void add(Work work);
  void request();
  bool isWaiting() const { return waiting_; }

  // How often the finishing work is looked at while the quit waits for it.
  static constexpr double checkInterval = 0.1;

private:
  bool anyInProgress() const;
  bool anyAwaitsAudio() const;
  void askedAgain();
  void check();
  void end(const std::string& why);

  Executor& main_;
  std::function<void(int)> exit_;
  double bound_;
  std::vector<Work> works_;
  bool waiting_ = false;
  bool askedAgain_ = false;
  bool ended_ = false;
  ScopedCancellable deadline_;
  ScopedCancellable nextCheck_;
  OwnerToken<OrderlyQuit> life_{this}; // last: ends first
};

} // namespace orv
