/*
 * Plays a repeating dictation demo as a chain of delayed steps on the main executor, each step
 * scheduling the next through after() and reporting the shared state through onChange_.
 */
#include "app/onboarding/flow/PlacementDemoLoop.h"

#include <cmath>

namespace orv {

PlacementDemoLoop::PlacementDemoLoop(Clock& clock, Executor& main,
                                     std::function<bool()> reduceMotion,
                                     std::function<void(const State&)> onChange)
    : clock_(clock), main_(main), reduceMotion_(std::move(reduceMotion)),
      onChange_(std::move(onChange)) {
  // Starts out cancelled, because isRunning() reads the token and start() would otherwise return
  // at once.
  token_.cancel();
}

double PlacementDemoLoop::level(double t, bool reduceMotion) {
  if (reduceMotion)
    return 0.4;
  return 0.35 + 0.3 * std::abs(std::sin(5.3 * t)) * std::abs(std::sin(1.7 * t + 0.4));
}

void PlacementDemoLoop::start() {
  if (isRunning())
    return;
  token_ = Cancellable();
  beginCycle();
}

void PlacementDemoLoop::stop() {
  token_.cancel();
  pending_.cancel();
}

void PlacementDemoLoop::change() {
  if (onChange_)
    onChange_(state_);
}

void PlacementDemoLoop::after(double delay, std::function<void()> step) {
  // Each step holds the token of the run that scheduled it, so a step from a stopped run cannot
  // continue after a restart, which creates a new token.
  const Cancellable token = token_;
  pending_ = main_.postAfter(seconds(delay), [token, step = std::move(step)] {
    if (!token.isCancelled())
      step();
  });
}

void PlacementDemoLoop::beginCycle() {
  after(0.6, [this] {
    state_.isLive = true;
    tick(clock_.now());
  });
}

void PlacementDemoLoop::tick(TimePoint start) {
  // Measured from the fixed start, so late ticks do not lengthen the live phase by adding up.
  const double t = toSeconds(clock_.now() - start);
  if (t < 2.6) {
    state_.level = level(t, reduceMotion_ && reduceMotion_());
    change();
    after(0.06, [this, start] { tick(start); });
    return;
  }
  state_.level = 0;
  state_.isLive = false;
  state_.isProcessing = true;
  change();
  after(0.8, [this] {
    state_.isProcessing = false;
    change();
    after(3.0, [this] {
      ++state_.cycle;
      change();
      beginCycle();
    });
  });
}

} // namespace orv
