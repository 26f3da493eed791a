/*
 * Plays the preview's take as a chain of delayed callbacks on one executor. setFlags() ends the
 * running task, makes a new token and calls run(), which sets the stage and, for a live or ending
 * take, schedules the next step; each live tick then schedules another. A callback holds the token
 * it was started with and does nothing once that is cancelled.
 */
#include "app/onboarding/flow/PlacementTake.h"

namespace orv {

PlacementTake::PlacementTake(Clock& clock, Executor& main, std::function<bool()> isNotch,
                             std::function<void()> onChange)
    : clock_(clock), main_(main), isNotch_(std::move(isNotch)), onChange_(std::move(onChange)) {
  // A cancelled token means that no task runs, which is the state stop() leaves behind too.
  token_.cancel();
}

std::string PlacementTake::key(bool isLive, bool isProcessing) {
  return std::string(isLive ? "true" : "false") + "-" + (isProcessing ? "true" : "false");
}

void PlacementTake::stop() {
  token_.cancel();
  pending_.cancel();
  key_.clear();
}

void PlacementTake::setFlags(bool isLive, bool isProcessing) {
  const std::string next = key(isLive, isProcessing);
  if (next == key_ && !token_.isCancelled())
    return;
  stop();
  // Set after stop(), which clears the key.
  key_ = next;
  // The old token stays cancelled for callbacks that still hold it; the new task needs one of its
  // own.
  token_ = Cancellable();
  run(isLive, isProcessing);
}

void PlacementTake::change() {
  if (onChange_)
    onChange_();
}

void PlacementTake::run(bool isLive, bool isProcessing) {
  using Stage = DictationPlacementStage;
  const Cancellable token = token_;
  if (isLive) { // both flags true count as live
    elapsed_ = 0;
    stage_ = Stage::live;
    change();
    tickLive(clock_.now(), false, token);
  } else if (isProcessing) {
    stage_ = Stage::processing;
    change();
  } else if (stage_ == Stage::live || stage_ == Stage::open || stage_ == Stage::processing) {
    // With both flags off, the idle, pasted and landed stages stay as they are.
    stage_ = Stage::pasted;
    change();
    pending_ = main_.postAfter(seconds(1.1), [this, token] {
      if (token.isCancelled())
        return;
      stage_ = Stage::landed;
      change();
    });
  }
}

void PlacementTake::tickLive(TimePoint start, bool opened, Cancellable token) {
  pending_ = main_.postAfter(seconds(0.1), [this, start, opened, token] {
    if (token.isCancelled())
      return;
    // Measured from the start rather than summed tick by tick, so late callbacks add no drift.
    elapsed_ = toSeconds(clock_.now() - start);
    bool nowOpen = opened;
    if (!opened && elapsed_ > 0.6 && isNotch_ && isNotch_()) {
      stage_ = DictationPlacementStage::open;
      nowOpen = true;
    }
    change();
    tickLive(start, nowOpen, token);
  });
}

} // namespace orv
