/*
 * Puts an optional question between a matched press and showPanel. Control runs from
 * showMatchedPanel through askFirstUse and firstUseAsked, and an answer, or nothing to ask, ends
 * in the same showPanel call as a press without a question. isAskingFirstUse_ covers the whole
 * question and firstUseTask_ only its preparation; closing clears both, so callbacks that arrive
 * late do nothing.
 */
#include "app/dictation/panel/FloatingPanelController.h"

// The first-use style question that may come before a matched take: asked instead of starting
// capture, answered into the take, or closed by the keys that would otherwise end the take.
namespace orv {

void FloatingPanelController::showMatchedPanel() {
  const Workspace& workspace = env_.workspace ? *env_.workspace : Workspace::shared();
  const auto front = workspace.frontmostApplication();
  const auto source = env_.frontmostApplication ? env_.frontmostApplication() : std::nullopt;
  if (source && env_.firstUse && env_.firstUse->shouldAsk(*source))
    askFirstUse(*source, front);
  else
    showPanel(FloatingPanelMode::standard, true);
}

void FloatingPanelController::askFirstUse(const NoteSourceContext& source,
                                          const std::optional<Workspace::Application>& front) {
  isAskingFirstUse_ = true;
  auto task = std::make_shared<int>(0);
  firstUseTask_ = task;
  std::weak_ptr<FloatingPanelController> weak = weak_from_this();
  // The lambdas hold the token itself, so its address cannot be reused by a later question and
  // comparing pointers is enough to spot a stale one.
  env_.main.post([weak, task, source, front] {
    auto self = weak.lock();
    if (!self || self->firstUseTask_ != task)
      return; // closed before it began
    std::optional<int> pid;
    if (front && front->processIdentifier > 0)
      pid = front->processIdentifier;
    self->env_.firstUse->askIfNeeded(
        source, pid, [weak, task, front](std::optional<FirstUseStyleAsking::Ask> ask) {
          auto self = weak.lock();
          if (self && self->isAskingFirstUse_ && self->firstUseTask_ == task)
            self->firstUseAsked(ask, front);
        });
  });
}

void FloatingPanelController::firstUseAsked(const std::optional<FirstUseStyleAsking::Ask>& ask,
                                            const std::optional<Workspace::Application>& front) {
  // Preparation is over; from here isAskingFirstUse_ alone decides whether an answer still counts.
  firstUseTask_.reset();
  if (!ask) {
    isAskingFirstUse_ = false;
    showPanel(FloatingPanelMode::standard, true);
    return;
  }
  std::weak_ptr<FloatingPanelController> weak = weak_from_this();
  env_.firstUse->present(*ask, front, [weak, ask = *ask](FirstUseStyleAsking::Answer answer) {
    auto self = weak.lock();
    if (!self || !self->isAskingFirstUse_)
      return; // the question was closed first
    self->isAskingFirstUse_ = false;
    self->env_.firstUse->record(answer, ask);
    self->showPanel(FloatingPanelMode::standard, true);
  });
}

bool FloatingPanelController::closeFirstUseAsk() {
  if (!isAskingFirstUse_)
    return false;
  // Cleared before close(), so an answer arriving during or after it is ignored.
  isAskingFirstUse_ = false;
  firstUseTask_.reset();
  const auto previous = env_.firstUse ? env_.firstUse->close() : std::nullopt;
  if (previous && env_.returnFocus)
    env_.returnFocus(*previous);
  isDismissed_ = true;
  // The callback is copied and posted: it runs after this call has returned, even if the
  // controller is gone by then.
  env_.main.post([dismissed = onDismiss] {
    if (dismissed)
      dismissed();
  });
  return true;
}

} // namespace orv
