#pragma once

#include "app/dictation/take/TimingCurve.h"
#include "app/onboarding/scenes/OnbPillPhase.h"
#include "app/onboarding/scenes/OnbStep.h"
#include "base/CancellationToken.h"
#include "base/Executor.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The fn fn scene's script: a double tap starts the pill, the words land in the mail window while
// the pill counts, a single tap ends it, then "Writing", "Pasted" and a pause; 9.6 s a cycle,
// over and over while started. With reduce motion (read once, at start) it shows the whole text
// and nothing else, and stays still.
class OnboardingFnFnTimeline {
public:
  struct State {
    bool fnDown = false;
    bool fnLive = false;
    std::optional<std::string> tapsLabel;
    bool pillOn = false;
    OnbPillPhase phase = OnbPillPhase::recording;
    bool listening = false;
    bool hintOn = false;
    int wordCount = 0;
    int seconds = 0;
    bool operator==(const State&) const = default;
  };
  // A change of state and the animation it is made in (none: at once).
  using OnChange =
      std::function<void(const State& before, const State& after, std::optional<TimingCurve>)>;

  static constexpr const char* demoText = "Grab the keys from Verin before the site call at 3.";
  static constexpr long long cycleMs = 9600;
  static constexpr long long firstWordMs = 1500;

  // The demo text's words, counted once per process.
  static int wordCount();
  // 2600 ms spread over the gaps between `words` words, in whole milliseconds.
  static long long wordInterval(int words);
  static TimingCurve spring() { return TimingCurve::spring(0.4, 0.82); }

  OnboardingFnFnTimeline(Executor& main, std::function<bool()> reduceMotion, OnChange onChange);
  ~OnboardingFnFnTimeline();
  OnboardingFnFnTimeline(const OnboardingFnFnTimeline&) = delete;
  OnboardingFnFnTimeline& operator=(const OnboardingFnFnTimeline&) = delete;

  // The scene came on screen: a fresh task from the start values.
  void start();
  // The scene left the screen: the task ends before its next step.
  void stop();
  bool isRunning() const { return running_; }
  bool isStill() const { return still_; }
  const State& state() const { return state_; }
  int cycle() const { return cycle_; }

  // One cycle's steps, changing the state through `change`.
  std::vector<OnbStep> cycleSteps();

private:
  void change(std::optional<TimingCurve> curve, const std::function<void(State&)>& edit);
  void beginCycle();

  Executor& main_;
  std::function<bool()> reduceMotion_;
  OnChange onChange_;
  CancellationToken token_;
  State state_;
  bool running_ = false;
  bool still_ = false;
  int cycle_ = 0;
};

} // namespace orv
