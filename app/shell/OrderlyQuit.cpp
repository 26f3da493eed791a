/*
 * Holds back the exit until the registered work is saved. The first request starts the saving, and
 * check() then polls inProgress, because a Work has no callback to say it is done. Every path
 * leads to end(), which sets ended_ so that later requests and checks do nothing.
 */
#include "app/shell/OrderlyQuit.h"

#include "base/Log.h"

#include <chrono>
#include <utility>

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

bool OrderlyQuit::anyAwaitsAudio() const {
  for (const auto& w : works_)
    if (w.awaitsAudio && w.awaitsAudio())
      return true;
  return false;
}

void OrderlyQuit::request() {
  if (ended_)
    return;
  if (waiting_)
    return askedAgain();
  // Comes before the progress test, so this is kept even when the quit ends at once.
  for (auto& w : works_)
    if (w.keepNow)
      w.keepNow();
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
  // Armed once, so a second request doesn't extend the time allowed.
  deadline_ = life_.postAfter(main_, secondsOf(bound_), [](OrderlyQuit& q) {
    if (!q.ended_)
      q.end("still saving after the time allowed: quitting anyway");
  });
  // The first look is immediate: a finish that saved before returning leaves nothing to wait for.
  check();
}

// A logout may send its signals a few milliseconds apart: what is being recorded is kept first.
void OrderlyQuit::askedAgain() {
  if (!anyAwaitsAudio())
    return end("asked again while saving: quitting now");
  // The exchange logs this for the first repeat only. The flag lets check() end once the audio is
  // kept, even if other saving goes on.
  if (!std::exchange(askedAgain_, true))
    Log::line("App", "Quit asked again while saving: quitting once the recorded audio is kept");
}

void OrderlyQuit::check() {
  if (ended_)
    return;
  if (!anyInProgress())
    return end("nothing left to save: quitting");
  if (askedAgain_ && !anyAwaitsAudio())
    return end("asked again while saving: quitting now that the recorded audio is kept");
  nextCheck_ = life_.postAfter(main_, secondsOf(checkInterval), [](OrderlyQuit& q) { q.check(); });
}

void OrderlyQuit::end(const std::string& why) {
  // Tested before waiting_ is cleared below; work that is already saved is not told.
  if (waiting_) // what is cut short hears it (a take keeps its audio then)
    for (auto& w : works_)
      if (w.timedOut && w.inProgress && w.inProgress())
        w.timedOut();
  ended_ = true;
  waiting_ = false;
  deadline_.cancel();
  nextCheck_.cancel();
  Log::line("App", "Quit: " + why);
  if (exit_)
    exit_(0);
}

} // namespace orv
