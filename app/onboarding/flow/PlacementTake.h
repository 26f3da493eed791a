#pragma once

#include "app/onboarding/flow/DictationPlacementStage.h"
#include "base/Executor.h"
#include "base/ScopedCancellable.h"

#include <functional>
#include <string>

namespace orv {

// The placement preview's take task, keyed on its two flags ("true-false", ...): only a change
// of the pair starts it again (the level never does). Live: the stage is `live`, the elapsed
// time counts in 0.1 s ticks and, with the notch, the stage opens at the first tick past 0.6 s.
// Processing: `processing`. Neither: a take that was under way becomes `pasted` and 1.1 s later
// `landed`. A cancelled task stops at once and writes nothing more. Main executor only.
class PlacementTake {
public:
  PlacementTake(Clock& clock, Executor& main, std::function<bool()> isNotch,
                std::function<void()> onChange);
  PlacementTake(const PlacementTake&) = delete;
  PlacementTake& operator=(const PlacementTake&) = delete;

  static std::string key(bool isLive, bool isProcessing);

  // Starts the task for the pair when it differs from the running one (or none runs).
  void setFlags(bool isLive, bool isProcessing);
  // Cancels the running task; the next setFlags starts afresh.
  void stop();

  DictationPlacementStage stage() const { return stage_; }
  double elapsed() const { return elapsed_; }

private:
  void run(bool isLive, bool isProcessing);
  void tickLive(TimePoint start, bool opened, Cancellable token);
  void change();

  Clock& clock_;
  Executor& main_;
  std::function<bool()> isNotch_;
  std::function<void()> onChange_;
  std::string key_;
  Cancellable token_;
  ScopedCancellable pending_;
  DictationPlacementStage stage_ = DictationPlacementStage::idle;
  double elapsed_ = 0;
};

} // namespace orv
