/*
 * Runs the reply's reveal as a chain of delayed callbacks, each posting the next. Every run
 * carries its own cancel handle through the chain, and each value is stored before its change is
 * reported, so a listener can read it from values().
 */
#include "app/onboarding/mockups/claude/ClaudeReplyTimeline.h"

namespace orv {

ClaudeReplyTimeline::ClaudeReplyTimeline(Executor& main, int replyLength,
                                         std::function<void(Change)> onChange)
    : main_(main), replyLength_(replyLength), onChange_(std::move(onChange)) {}

// Dividing as doubles first keeps the fraction: for a length of 189, step 1 gives 3 (3.15 cut
// down), step 30 gives 94 and step 60 the full 189.
int ClaudeReplyTimeline::charsAtStep(int step, int replyLength) {
  return static_cast<int>(static_cast<double>(step) / steps * replyLength);
}

void ClaudeReplyTimeline::start(bool sent) {
  cancel();
  // A new handle for each run, so callbacks still queued from the previous run keep seeing their
  // own cancelled one.
  const Cancellable handle;
  running_ = handle;
  if (values_ != Values{}) {
    values_ = {};
    notify(Change::reset);
  }
  if (!sent)
    return;
  after(handle, firstPause, [this, handle] {
    values_.sparkTurned = true;
    notify(Change::sparkTurned);
    after(handle, secondPause, [this, handle] { step(handle, 1); });
  });
}

void ClaudeReplyTimeline::cancel() {
  running_.cancel();
}

void ClaudeReplyTimeline::step(const Cancellable& handle, int i) {
  values_.replyChars = charsAtStep(i, replyLength_);
  notify(Change::replyChars);
  after(handle, stepPause, [this, handle, i] {
    if (i < steps) {
      step(handle, i + 1);
      return;
    }
    values_.replyChars = replyLength_;
    notify(Change::replyChars);
    values_.toolsShown = true;
    notify(Change::toolsShown);
  });
}

void ClaudeReplyTimeline::after(const Cancellable& handle, double seconds,
                                std::function<void()> then) {
  // Checked again when due: a cancelled pause ends the task without writing anything.
  main_.postAfter(orv::seconds(seconds), [handle, then = std::move(then)] {
    if (!handle.isCancelled())
      then();
  });
}

void ClaudeReplyTimeline::notify(Change change) {
  if (onChange_)
    onChange_(change);
}

} // namespace orv
