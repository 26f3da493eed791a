#pragma once

#include "base/Executor.h"
#include "base/ScopedCancellable.h"

#include <functional>

namespace orv {

// The placement step's endless demonstration take: 0.6 s idle, 2.6 s live with a synthetic
// level (0.35 to 0.65, a fast flutter inside a slower swell; a steady 0.4 with reduce motion),
// 0.8 s processing, 3 s resting, then `cycle` goes up by one and it starts over. Runs on the
// main executor while started; stop() ends it at once and nothing of it runs afterwards.
class PlacementDemoLoop {
public:
  struct State {
    int cycle = 0;
    bool isLive = false;
    bool isProcessing = false;
    double level = 0;
  };

  PlacementDemoLoop(Clock& clock, Executor& main, std::function<bool()> reduceMotion,
                    std::function<void(const State&)> onChange);
  PlacementDemoLoop(const PlacementDemoLoop&) = delete;
  PlacementDemoLoop& operator=(const PlacementDemoLoop&) = delete;

  // The level t seconds into the live phase.
  static double level(double t, bool reduceMotion);

  void start();
  void stop();
  bool isRunning() const { return !token_.isCancelled(); }
  const State& state() const { return state_; }

private:
  void beginCycle();
  void tick(TimePoint start);
  void after(double seconds, std::function<void()> step);
  void change();

  Clock& clock_;
  Executor& main_;
  std::function<bool()> reduceMotion_;
  std::function<void(const State&)> onChange_;
  Cancellable token_;
  ScopedCancellable pending_;
  State state_;
};

} // namespace orv
