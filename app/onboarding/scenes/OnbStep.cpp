/*
 * Plays a list of timed callbacks on an executor, with at most one sleep pending. runSteps sorts
 * the list into a shared StepRun, play runs what is due and posts itself for the next step, and
 * finish calls `done`. The posted closure keeps the run alive between steps, while the cancel
 * handler holds it only weakly.
 */
#include "app/onboarding/scenes/OnbStep.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace orv {
namespace {

struct StepRun {
  std::vector<OnbStep> steps;
  Executor& main;
  CancellationToken token;
  std::function<void()> done;
  std::size_t index = 0;
  // The offset reached so far, not measured time: after a step at 500, one at 750 waits 250 ms.
  long long clock = 0;
  Cancellable sleep;
  CancellationToken::Registration registration = 0;

  StepRun(std::vector<OnbStep> s, Executor& m, CancellationToken t, std::function<void()> d)
      : steps(std::move(s)), main(m), token(std::move(t)), done(std::move(d)) {}
};

void finish(const std::shared_ptr<StepRun>& run) {
  // Removed before `done`, which may start another run on the same token.
  run->token.removeHandler(run->registration);
  if (!run->token.isCancelled() && run->done)
    run->done();
}

// Runs steps from the current one on; `woke` says the current step's sleep is over.
void play(const std::shared_ptr<StepRun>& run, bool woke) {
  while (run->index < run->steps.size()) {
    const OnbStep& step = run->steps[run->index];
    const long long wait = step.ms - run->clock;
    if (wait > 0 && !woke) {
      run->sleep = run->main.postAfter(std::chrono::milliseconds(wait), [run] { play(run, true); });
      return;
    }
    // The wake-up counts for one step only; the next has to do its own waiting.
    woke = false;
    // Checked for each step, since the one before may itself have cancelled the token.
    if (run->token.isCancelled())
      return;
    if (step.run)
      step.run();
    run->clock = std::max(run->clock, step.ms);
    ++run->index;
  }
  finish(run);
}

} // namespace

void runSteps(std::vector<OnbStep> steps, Executor& main, CancellationToken token,
              std::function<void()> done) {
  std::stable_sort(steps.begin(), steps.end(),
                   [](const OnbStep& a, const OnbStep& b) { return a.ms < b.ms; });
  auto run = std::make_shared<StepRun>(std::move(steps), main, token, std::move(done));
  // A cancelled run drops its pending sleep, so the executor holds nothing that would wake it.
  std::weak_ptr<StepRun> weak = run;
  run->registration = token.onCancel([weak] {
    if (auto r = weak.lock())
      r->sleep.cancel();
  });
  if (token.isCancelled())
    return;
  play(run, false);
}

} // namespace orv
