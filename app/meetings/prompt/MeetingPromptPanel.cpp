/*
 * Puts the meeting window at the top centre of the active screen and drives it by show calls,
 * timers and pointer polling. Showing a mode or a new card writes model_, publishes it and goes
 * through present(), which creates the window on first use, places it and starts the pointer
 * timer. The ticks of that timer decide hover, expansion and whether clicks pass through. The
 * finish card moves from saving to saved to folding in delayed steps, and finishTask_ holds the
 * token that stops them. Work that runs later is wrapped in weakly(), so it does nothing once the
 * panel is gone.
 */
#include "app/meetings/prompt/MeetingPromptPanel.h"

#include "app/dictation/take/NotchGeometry.h"
#include "app/notch/NotchPillController.h"
#include "base/RepeatingTimer.h"

#include <algorithm>

namespace orv {

// Wraps a callback so that it runs only while life_ exists. The wrapped lambdas capture `this`,
// and a delayed step or a window callback may fire after the panel is destroyed; the expired weak
// pointer then turns the call into nothing.
template <class F> auto MeetingPromptPanel::weakly(F f) {
  std::weak_ptr<int> alive = life_;
  return [alive, f = std::move(f)](auto&&... args) mutable {
    if (!alive.expired())
      f(std::forward<decltype(args)>(args)...);
  };
}

MeetingPromptPanel::MeetingPromptPanel(Environment environment) : env_(std::move(environment)) {}

MeetingPromptPanel::~MeetingPromptPanel() {
  if (dictationObserver_)
    env_.notifications.removeObserver(*dictationObserver_);
  for (auto* work : {&maskUpdate_, &pointerTimer_, &finishTask_})
    if (*work)
      (*work)->cancel();
}

void MeetingPromptPanel::showPrompt(const std::string& code) {
  showMode(MeetingPromptModel::Mode::prompt(code));
}

void MeetingPromptPanel::showStarting() {
  showMode(MeetingPromptModel::Mode::starting());
}

void MeetingPromptPanel::showRecording(WallTime since) {
  showMode(MeetingPromptModel::Mode::recording(since));
}

void MeetingPromptPanel::showProcessing() {
  showMode(MeetingPromptModel::Mode::processing());
}

void MeetingPromptPanel::showMessage(const std::string& title, const std::string& detail,
                                     const std::optional<std::string>& actionTitle) {
  showMode(MeetingPromptModel::Mode::message(title, detail, actionTitle));
}

void MeetingPromptPanel::showRefusal(const std::string& title, const std::string& detail) {
  showMode(MeetingPromptModel::Mode::refusal(title, detail));
}

void MeetingPromptPanel::showWithoutNote(const std::string& title, const std::string& detail) {
  showMode(MeetingPromptModel::Mode::withoutNote(title, detail));
}

// The flags are copied first because `mode` is moved from below. The hold time is set before
// present(), whose pointer tick could otherwise fold a panel that is already open. setExpanded()
// comes last, since it needs the window that present() creates to set the clickable area.
void MeetingPromptPanel::showMode(MeetingPromptModel::Mode mode) {
  // A running finish step finds no card at its next turn and ends.
  const bool refused = mode.refused, madeNoNote = mode.madeNoNote;
  model_.mode = std::move(mode);
  model_.finish.reset();
  holdOpenUntil_.reset();
  // Why a meeting did not start, or what became of one without a note, shows without hovering.
  if (refused || madeNoNote)
    holdOpenUntil_ = env_.clock.now() + seconds(refused ? refusalOpenFor : noNoteOpenFor);
  model_.publish();
  present();
  if (refused || madeNoNote)
    setExpanded(true);
}

void MeetingPromptPanel::showFinishCard(const MeetingFinishCard& card) {
  if (finishTask_)
    finishTask_->cancel();
  model_.isExpanded = false;
  model_.finishPhase = MeetingFinishPhase::saving;
  model_.finish = card;
  model_.publish();
  // showSavedCard() measures from here how long the saving phase has been on screen.
  finishSavingSince_ = env_.clock.now();
  present();
}

void MeetingPromptPanel::showSavedCard(const MeetingFinishCard& card) {
  if (finishTask_)
    finishTask_->cancel();
  // With no card up, the saving phase is shown first and then lasts its full minimum time.
  if (!model_.finish)
    showFinishCard(card);
  // The new token is made after showFinishCard(), which cancels whatever finishTask_ holds at that
  // point.
  Cancellable task;
  finishTask_ = task;
  // Waits for the part of savingAtLeast not yet spent. Without a recorded start, the huge value
  // makes the wait 0.
  const double since = finishSavingSince_ ? toSeconds(env_.clock.now() - *finishSavingSince_) : 1e9;
  const double wait = std::max(0.0, savingAtLeast - since);
  env_.main.postAfter(seconds(wait), weakly([this, task, card] { finishSavingStep(task, card); }));
}

// Swaps in the final card, which may carry details the saving card lacked. The same token is
// handed to the next step, so one cancel stops the chain wherever it stands.
void MeetingPromptPanel::finishSavingStep(Cancellable task, MeetingFinishCard card) {
  if (task.isCancelled() || !model_.finish)
    return;
  model_.finish = std::move(card);
  model_.finishPhase = MeetingFinishPhase::saved;
  model_.publish();
  env_.main.postAfter(seconds(savedFor), weakly([this, task] { finishSavedStep(task); }));
}

void MeetingPromptPanel::finishSavedStep(Cancellable task) {
  if (task.isCancelled())
    return;
  // While the pointer rests on the card, the step postpones itself by hoverRecheck with the same
  // token, so the card stays up until a recheck finds the pointer gone.
  if (model_.finishHovered) {
    env_.main.postAfter(seconds(hoverRecheck), weakly([this, task] { finishSavedStep(task); }));
    return;
  }
  if (model_.finish)
    foldFinishCard();
}

// Replacing the token drops a pending saved step, so the card can't be folded twice. The card
// stays in the model during foldFor, leaving the views something to animate, and is removed
// afterwards. onFinishClosed is not called if the fold is cancelled or the card is already gone.
void MeetingPromptPanel::foldFinishCard() {
  if (finishTask_)
    finishTask_->cancel();
  model_.finishPhase = MeetingFinishPhase::folding;
  model_.publish();
  Cancellable task;
  finishTask_ = task;
  env_.main.postAfter(seconds(foldFor), weakly([this, task] {
                        if (task.isCancelled() || !model_.finish)
                          return;
                        model_.finish.reset();
                        model_.finishHovered = false;
                        model_.publish();
                        if (onFinishClosed)
                          onFinishClosed();
                      }));
}

void MeetingPromptPanel::openFinishedNote() {
  // A card without a note ID ignores the click and keeps its normal course.
  if (!model_.finish || !model_.finish->noteID)
    return;
  // Copied because onOpenNote may lead to a call that replaces or clears the card.
  const int64_t id = *model_.finish->noteID;
  if (onOpenNote)
    onOpenNote(id);
  foldFinishCard();
}

// Drops the card without calling onFinishClosed and stops the pointer timer; the next present()
// starts a new one. The window is kept for reuse and the mode stays as it was, which is why
// isShowingPrompt() also checks visibility.
void MeetingPromptPanel::hide() {
  if (finishTask_) {
    finishTask_->cancel();
    finishTask_.reset();
  }
  model_.finish.reset();
  model_.finishHovered = false;
  if (maskUpdate_)
    maskUpdate_->cancel();
  if (pointerTimer_) {
    pointerTimer_->cancel();
    pointerTimer_.reset();
  }
  if (window_)
    window_->orderOut();
  model_.isExpanded = false;
  model_.publish();
  updateInteractiveRect(false);
}

bool MeetingPromptPanel::isShowingPrompt() const {
  return window_ && window_->isVisible() && model_.mode.is(MeetingPromptModel::Mode::Kind::prompt);
}

MeetingPromptPanel::RootCallbacks MeetingPromptPanel::rootCallbacks() {
  // Captures which member to call, not its present value: the window is given these callbacks
  // once, yet handlers assigned later still take effect. An unset handler is skipped.
  auto call = [this](std::function<void()> MeetingPromptPanel::*member) {
    return std::function<void()>(weakly([this, member] {
      if (auto& f = this->*member)
        f();
    }));
  };
  RootCallbacks c;
  c.onStart = call(&MeetingPromptPanel::onStart);
  c.onCancel = call(&MeetingPromptPanel::onCancel);
  c.onStop = call(&MeetingPromptPanel::onStop);
  c.onDismiss = call(&MeetingPromptPanel::onDismissError);
  c.onAction = call(&MeetingPromptPanel::onAction);
  c.onOpenLivePanel = call(&MeetingPromptPanel::onOpenLivePanel);
  c.onExpansion = weakly([this](bool expanded) { expansionChanged(expanded); });
  c.onOpenFinishedNote = weakly([this] { openFinishedNote(); });
  return c;
}

void MeetingPromptPanel::present() {
  if (!window_)
    window_ = env_.makeWindow(model_, rootCallbacks());
  // A visible panel that has been placed stays where it is when its mode changes. Placing comes
  // before the clickable area, which depends on the notch size that place() stores.
  if (!window_->isVisible() || placedInNotch_ != true)
    place();
  updateInteractiveRect(model_.isExpanded);
  observePillVisibility();
  // The alpha is settled before the window is ordered front, so it doesn't flash over a visible
  // pill.
  const double target = targetAlpha();
  pointerTick();
  if (window_->alpha() != target)
    window_->setAlpha(target, false);
  startPointerTracking();
  // A preview is asked for from the menu: it takes the keyboard so Return and Escape answer.
  window_->orderFront(model_.isPreview);
}

// The width is 0 where there is no notch, leaving just the two wings. The height is then the menu
// bar's: a frame top of 1080 and a visible top of 1055 give 25. With no menu bar space, the
// default height stands in.
MeetingPromptPanel::Band MeetingPromptPanel::notchBandSize(const Screen& screen) {
  if (screen.topSafeAreaInset > 0) {
    // The virtual notch is centred at the top; the areas beside it are the screen's rest.
    const double width = NotchGeometry::defaultWidth;
    return {screen.frame.width > width ? width : 0, screen.topSafeAreaInset};
  }
  const double menuBar = screen.frame.maxY() - screen.visibleFrame.maxY();
  return {0, menuBar > 0 ? menuBar : Screens::defaultNotchHeight};
}

void MeetingPromptPanel::place() {
  placedInNotch_ = true;
  const std::optional<Screen> target = env_.screens.activeScreen();
  if (!target)
    return;
  const Band band = notchBandSize(*target);
  model_.notchWidth = band.width;
  model_.notchHeight = band.height;
  model_.publish();
  // Screen y grows upwards, so subtracting windowHeight from the top edge makes the window hang
  // from it.
  window_->setFrame({target->frame.midX() - windowWidth / 2, target->frame.maxY() - windowHeight,
                     windowWidth, windowHeight});
}

void MeetingPromptPanel::updateInteractiveRect(bool expanded) {
  if (!window_)
    return;
  // Rectangles here are in window coordinates with y growing upwards, so windowHeight - h keeps
  // them against the top edge. The finish card takes precedence over expansion. The 144 is the two
  // 72 point wings and must follow MeetingNotchContent::wingWidth.
  const double nw = model_.notchWidth, nh = model_.notchHeight;
  const double h = model_.expandedHeight();
  if (model_.finish)
    window_->setInteractiveRect(finishRect);
  else if (expanded)
    window_->setInteractiveRect({20, windowHeight - h, 480, h});
  else
    window_->setInteractiveRect({(windowWidth - (nw + 144)) / 2, windowHeight - nh, nw + 144, nh});
}

void MeetingPromptPanel::expansionChanged(bool expanded) {
  // A shrink still pending from an earlier collapse would cut the clickable area of content that
  // has just opened again.
  if (maskUpdate_)
    maskUpdate_->cancel();
  if (onExpansionChanged)
    onExpansionChanged(expanded);
  if (expanded) {
    updateInteractiveRect(true);
    return;
  }
  // Growing takes effect at once, but shrinking waits maskDelay, so the content stays clickable
  // while it folds.
  maskUpdate_ =
      env_.main.postAfter(seconds(maskDelay), weakly([this] { updateInteractiveRect(false); }));
}

void MeetingPromptPanel::setExpanded(bool expanded) {
  // Repeated requests stop here, so pointer ticks don't call onExpansionChanged again. That
  // handler runs before isExpanded changes and still finds the old value in the model.
  if (expanded == model_.isExpanded)
    return;
  expansionChanged(expanded);
  // The views animate the change: an ease-out with reduce motion, else a spring.
  model_.isExpanded = expanded;
  model_.publish();
}

// The panel gives way to the dictation pill by turning transparent, not by closing; without a
// pillVisible callback it stays opaque.
double MeetingPromptPanel::targetAlpha() const {
  return env_.pillVisible && env_.pillVisible() ? 0 : 1;
}

void MeetingPromptPanel::observePillVisibility() {
  if (dictationObserver_)
    return;
  dictationObserver_ = env_.notifications.addObserver(
      NotchPillController::visibilityChangedNotification,
      weakly([this](const Notification&) { pillVisibilityChanged(true); }));
}

void MeetingPromptPanel::pillVisibilityChanged(bool animated) {
  if (!window_)
    return;
  const double target = targetAlpha();
  // Updates hover and click handling right away instead of at the next timer tick.
  pointerTick();
  if (window_->alpha() != target)
    window_->setAlpha(target, animated);
}

void MeetingPromptPanel::startPointerTracking() {
  pointerTick();
  // present() comes here on each show, so a running timer is kept rather than doubled.
  if (pointerTimer_)
    return;
  pointerTimer_ = repeatEvery(env_.clock, env_.main, seconds(pointerInterval),
                              seconds(pointerInterval), weakly([this] { pointerTick(); }));
}

void MeetingPromptPanel::pointerTick() {
  if (!window_)
    return;
  const bool pill = env_.pillVisible && env_.pillVisible();
  const ScreenPoint mouse = env_.screens.pointerLocation();
  const ScreenRect frame = window_->frame();
  const bool visible = window_->isVisible();
  // While a finish card is up, hovering holds the card open and never expands the panel.
  if (model_.finish) {
    const ScreenRect card{frame.x + finishRect.x, frame.y + finishRect.y, finishRect.width,
                          finishRect.height};
    model_.finishHovered = visible && !pill && card.contains(mouse);
  } else {
    hoverTick(visible && !pill, mouse);
  }
  // Read after hoverTick(), which may have just expanded the panel and changed this rectangle.
  // Adding the frame's origin turns window coordinates into screen ones.
  const ScreenRect r = window_->interactiveRect();
  const ScreenRect onScreen{frame.x + r.x, frame.y + r.y, r.width, r.height};
  // Outside the clickable area the window lets the mouse through to what lies below. Tracking goes
  // on regardless, because it polls the pointer's position and needs no mouse events.
  const bool ignores = pill || !onScreen.contains(mouse);
  if (window_->ignoresMouse() != ignores)
    window_->setIgnoresMouse(ignores);
}

void MeetingPromptPanel::hoverTick(bool active, ScreenPoint mouse) {
  const ScreenRect frame = window_->frame();
  ScreenRect area;
  // The open area is widened by hoverTolerance on every side while the closed one is exact, so a
  // pointer at the edge doesn't make the panel flicker open and shut.
  if (model_.isExpanded) {
    const double h = model_.expandedHeight();
    area = {20 - hoverTolerance, windowHeight - h - hoverTolerance, 480 + 2 * hoverTolerance,
            h + 2 * hoverTolerance};
  } else {
    const double w = model_.notchWidth + 144;
    area = {(windowWidth - w) / 2, windowHeight - model_.notchHeight, w, model_.notchHeight};
  }
  area.x += frame.x;
  area.y += frame.y;
  const bool inside = active && area.contains(mouse);
  const TimePoint now = env_.clock.now();
  if (inside) {
    lastPointerInside_ = now;
    if (!model_.isExpanded)
      setExpanded(true);
    return;
  }
  if (!model_.isExpanded)
    return;
  // A refusal or a missing note stays open until its time is up, even if the pointer never came
  // near.
  if (holdOpenUntil_ && now < *holdOpenUntil_)
    return;
  // Leaving starts a grace period of collapseDelay, counted from the last tick inside. An inactive
  // panel, or one the pointer has never entered, folds without it.
  if (!active || !lastPointerInside_ || toSeconds(now - *lastPointerInside_) > collapseDelay)
    setExpanded(false);
}

} // namespace orv
