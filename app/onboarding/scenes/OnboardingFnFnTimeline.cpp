/*
 * Plays a looping animation by editing one State at timed steps and reporting each real difference
 * to the callback. start() takes a new token and enters beginCycle(), which restores the default
 * state, gives cycleSteps() to runSteps and passes itself as the completion, so the end of one
 * cycle begins the next. Cancelling the token, in stop() or the destructor, breaks that loop.
 */
#include "app/onboarding/scenes/OnboardingFnFnTimeline.h"

#include "app/onboarding/mockups/WordEnds.h"

#include <algorithm>

namespace orv {

int OnboardingFnFnTimeline::wordCount() {
  static const int count = int(wordEndIndices(demoText).ends.size());
  return count;
}

long long OnboardingFnFnTimeline::wordInterval(int words) {
  const long long gaps = words - 1;
  if (gaps > 2600)
    return 0;
  // Whole-number division: 11 words leave 10 gaps of 260 ms, so the last word lands at 1500 + 2600
  // = 4100 ms. A single word is treated as having one gap, which avoids dividing by zero.
  return 2600 / std::max(gaps, 1LL);
}

OnboardingFnFnTimeline::OnboardingFnFnTimeline(Executor& main, std::function<bool()> reduceMotion,
                                               OnChange onChange)
    : main_(main), reduceMotion_(std::move(reduceMotion)), onChange_(std::move(onChange)) {}

OnboardingFnFnTimeline::~OnboardingFnFnTimeline() {
  // Pending steps hold `this`, so they must not run once the object is gone.
  token_.cancel();
}

void OnboardingFnFnTimeline::change(std::optional<TimingCurve> curve,
                                    const std::function<void(State&)>& edit) {
  const State before = state_;
  edit(state_);
  // An edit that leaves the state equal is not reported, such as the first reset of a new object.
  if (onChange_ && !(before == state_))
    onChange_(before, state_, curve);
}

void OnboardingFnFnTimeline::start() {
  if (running_)
    return;
  // stop() leaves the old token cancelled, and beginCycle() returns at once on a cancelled token.
  token_ = CancellationToken();
  running_ = true;
  cycle_ = 0;
  still_ = reduceMotion_ && reduceMotion_();
  if (still_) {
    change(std::nullopt, [](State& s) {
      s = State();
      s.wordCount = wordCount();
    });
    return;
  }
  beginCycle();
}

void OnboardingFnFnTimeline::stop() {
  token_.cancel();
  running_ = false;
}

void OnboardingFnFnTimeline::beginCycle() {
  if (token_.isCancelled())
    return;
  ++cycle_;
  change(std::nullopt, [](State& s) { s = State(); });
  runSteps(cycleSteps(), main_, token_, [this] { beginCycle(); });
}

std::vector<OnbStep> OnboardingFnFnTimeline::cycleSteps() {
  const auto easeOut = [](double d) { return std::optional(TimingCurve::easeOut(d)); };
  auto at = [this](long long ms, std::optional<TimingCurve> curve,
                   std::function<void(State&)> edit) {
    return OnbStep{ms, [this, curve, edit = std::move(edit)] { change(curve, edit); }};
  };
  std::vector<OnbStep> steps = {
      at(500, easeOut(0.3), [](State& s) { s.tapsLabel = "tap tap"; }),
      at(600, easeOut(0.1), [](State& s) { s.fnDown = true; }),
      at(740, easeOut(0.1), [](State& s) { s.fnDown = false; }),
      at(880, easeOut(0.1), [](State& s) { s.fnDown = true; }),
      at(1020, easeOut(0.1), [](State& s) { s.fnDown = false; }),
      {1150,
       [this] {
         // A change carries one curve, so the label and the pill need two changes to move
         // differently at the same moment.
         change(TimingCurve::easeOut(0.3), [](State& s) {
           s.tapsLabel.reset();
           s.fnLive = true;
         });
         change(spring(), [](State& s) {
           s.pillOn = true;
           s.listening = true;
         });
       }},
      at(1600, easeOut(0.3), [](State& s) { s.hintOn = true; }),
      at(4300, easeOut(0.3), [](State& s) { s.tapsLabel = "tap"; }),
      at(4450, easeOut(0.1), [](State& s) { s.fnDown = true; }),
      at(4600, easeOut(0.1), [](State& s) { s.fnDown = false; }),
      at(4700, easeOut(0.3),
         [](State& s) {
           s.tapsLabel.reset();
           s.fnLive = false;
           s.hintOn = false;
           s.listening = false;
           s.phase = OnbPillPhase::processing;
         }),
      at(5500, easeOut(0.2), [](State& s) { s.phase = OnbPillPhase::done; }),
      at(6600, TimingCurve::easeIn(0.25), [](State& s) { s.pillOn = false; }),
      {cycleMs, [] {}},
  };
  // Words and seconds are appended out of time order; runSteps goes by the offsets, so the empty
  // step at 9600 ms still ends the cycle.
  const int k = wordCount();
  const long long interval = wordInterval(k);
  for (int i = 0; i < k; ++i)
    steps.push_back(
        at(firstWordMs + i * interval, std::nullopt, [i](State& s) { s.wordCount = i + 1; }));
  for (int second = 1; second <= 3; ++second)
    steps.push_back(
        at(1150 + 1000 * second, std::nullopt, [second](State& s) { s.seconds = second; }));
  return steps;
}

} // namespace orv
