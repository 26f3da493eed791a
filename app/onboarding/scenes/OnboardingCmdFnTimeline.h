#pragma once

#include "app/dictation/take/TimingCurve.h"
#include "app/onboarding/mockups/AppScreenKind.h"
#include "app/onboarding/scenes/OnbAppIconKind.h"
#include "app/onboarding/scenes/OnbPillPhase.h"
#include "app/onboarding/scenes/OnbStep.h"
#include "base/CancellationToken.h"
#include "base/Executor.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The command-fn scene's script: both keys held, the pill opens with the application's badge,
// the message lands in the application's window, the keys come up, "Writing", "Pasted", and the
// message is sent; 8.8 s a cycle, WhatsApp and then Gmail in turn. With reduce motion (read once,
// at start) it shows the WhatsApp chat with the whole message and stays still.
class OnboardingCmdFnTimeline {
public:
  struct Row {
    OnbAppIconKind badge;
    AppScreenKind window;
    const char* appName;
    const char* tone;
    const char* message;
  };
  struct State {
    int appIndex = 0;
    bool cmdDown = false;
    bool fnDown = false;
    bool pillOn = false;
    OnbPillPhase phase = OnbPillPhase::recording;
    bool badgeOn = false;
    bool listening = false;
    int wordCount = 0;
    int seconds = 0;
    bool sent = false;
    bool operator==(const State&) const = default;
  };
  using OnChange =
      std::function<void(const State& before, const State& after, std::optional<TimingCurve>)>;

  static const std::array<Row, 2>& rows();
  static constexpr long long cycleMs = 8800;
  static constexpr long long firstWordMs = 1350;

  static const Row& row(int appIndex);
  // The row's message with every "{me}" replaced by `userName`, as plain text.
  static std::string message(int appIndex, const std::string& userName);
  static int wordCount(const std::string& message);
  // 2750 ms spread over the gaps between `words` words, in whole milliseconds.
  static long long wordInterval(int words);
  static TimingCurve spring() { return TimingCurve::spring(0.4, 0.82); }

  OnboardingCmdFnTimeline(std::string userName, Executor& main, std::function<bool()> reduceMotion,
                          OnChange onChange);
  ~OnboardingCmdFnTimeline();
  OnboardingCmdFnTimeline(const OnboardingCmdFnTimeline&) = delete;
  OnboardingCmdFnTimeline& operator=(const OnboardingCmdFnTimeline&) = delete;

  void start();
  void stop();
  bool isRunning() const { return running_; }
  bool isStill() const { return still_; }
  const State& state() const { return state_; }
  const std::string& userName() const { return userName_; }
  // The message of the row shown now.
  std::string currentMessage() const { return message(state_.appIndex, userName_); }

  // One cycle's steps for a message of `words` words.
  std::vector<OnbStep> cycleSteps(int words);

private:
  void change(std::optional<TimingCurve> curve, const std::function<void(State&)>& edit);
  void beginCycle();

  std::string userName_;
  Executor& main_;
  std::function<bool()> reduceMotion_;
  OnChange onChange_;
  CancellationToken token_;
  State state_;
  bool running_ = false;
  bool still_ = false;
  int counter_ = 1;
};

} // namespace orv
