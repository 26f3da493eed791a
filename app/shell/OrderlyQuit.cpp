#include "app/shell/OrderlyQuit.h"

#include "base/Log.h"

#include <chrono>

namespace orv {

namespace {
Duration secondsOf(double s) {
  return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(s));
}
} // namespace

OrderlyQuit::OrderlyQuit(Executor& main, std::function<void(int)> exit, double bound)
    : main_(main), exit_(std::move(exit)), bound_(bound) {}

void OrderlyQuit::add(Work work) {
  works_.push_back(std::move(work));
}

bool OrderlyQuit::anyInProgress() const {
  for (const auto& w : works_)
    if (w.inProgress && w.inProgress())
      return true;
  return false;
}

void OrderlyQuit::request() {
  if (ended_)
    return;
  if (waiting_)
    return end("asked again while saving: quitting now");
  if (!anyInProgress())
    return end("quitting");
  waiting_ = true;
  for (auto& w : works_) {
    if (!w.inProgress || !w.inProgress())
      continue;
    Log::line("App", "Quitting: saving the " + w.name + " first");
    if (w.finish)
      w.finish();
  }
  deadline_ = main_.postAfter(secondsOf(bound_), [this] {
    if (ended_)
      return;
    for (auto& w : works_)
      if (w.timedOut && w.inProgress && w.inProgress())
        w.timedOut();
    end("still saving after the time allowed: quitting anyway");
  });
  check();
}

void OrderlyQuit::check() {
  if (ended_)
    return;
  if (!anyInProgress())
    return end("nothing left to save: quitting");
  nextCheck_ = main_.postAfter(secondsOf(checkInterval), [this] { check(); });
}

void OrderlyQuit::end(const std::string& why) {
  ended_ = true;
  waiting_ = false;
  deadline_.cancel();
  nextCheck_.cancel();
  Log::line("App", "Quit: " + why);
  if (exit_)
    exit_(0);
}

} // namespace orv
