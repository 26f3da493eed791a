#pragma once

#include "base/Executor.h"
#include "base/ScopedCancellable.h"

#include <functional>

namespace orv {

// The AI-chat reply's timeline: the task keyed on `sent` that turns the reply's spark, types the
// reply out in sixty steps and then shows the action icons. Each start() cancels the task
// before it and resets the three values at once; with `sent` it then waits 0.38 s, turns the
// spark, waits 0.75 s, and sets the count at steps of 0.031 s. A cancelled task writes nothing
// more, at any step (the last write included). Runs on the executor it is given.
class ClaudeReplyTimeline {
public:
  static constexpr double firstPause = 0.38;
  static constexpr double turnSeconds = 1.05;
  static constexpr double secondPause = 0.75;
  static constexpr int steps = 60;
  static constexpr double stepPause = 0.031;

  struct Values {
    bool sparkTurned = false;
    int replyChars = 0;
    bool toolsShown = false;
    bool operator==(const Values&) const = default;
  };
  // Which value just changed; `reset` sets all three back without animation.
  enum class Change { reset, sparkTurned, replyChars, toolsShown };

  ClaudeReplyTimeline(Executor& main, int replyLength, std::function<void(Change)> onChange);
  ClaudeReplyTimeline(const ClaudeReplyTimeline&) = delete;
  ClaudeReplyTimeline& operator=(const ClaudeReplyTimeline&) = delete;

  // Starts the task for `sent` as it is now; later changes of it need a new start().
  void start(bool sent);
  void cancel();
  const Values& values() const { return values_; }
  // The count shown after step `step` of 60: the integer part of step / 60 × the length.
  static int charsAtStep(int step, int replyLength);

private:
  void step(const Cancellable& handle, int i);
  void after(const Cancellable& handle, double seconds, std::function<void()> then);
  void notify(Change change);

  Executor& main_;
  int replyLength_;
  std::function<void(Change)> onChange_;
  ScopedCancellable running_;
  Values values_;
};

} // namespace orv
