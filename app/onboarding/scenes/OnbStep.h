#pragma once

#include "base/CancellationToken.h"
#include "base/Executor.h"

#include <functional>
#include <vector>

namespace orv {

// One step of a scene's timeline: what to do `ms` milliseconds after the list starts.
struct OnbStep {
  long long ms = 0;
  std::function<void()> run;
};

// Plays `steps` on `main`: sorted stably by `ms`, each run at its offset from the start of the
// list (offsets, not gaps; one not later than the last runs straight after it). Before each
// step the token is checked: once cancelled, no further step runs and `done` is never called,
// so nothing touches a scene that has gone. Otherwise `done` runs after the last step (at once
// for an empty list). Steps at or before the current offset run synchronously.
void runSteps(std::vector<OnbStep> steps, Executor& main, CancellationToken token,
              std::function<void()> done = {});

} // namespace orv
