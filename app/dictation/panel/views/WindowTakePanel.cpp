/*
 * Runs one window at a time for a take. Showing builds the window and a hand-over object, which
 * reaches the pill and the window through hooks and decides where the take appears. Presses on
 * either surface go through the bound callbacks to the controller, if it still exists. Fading out
 * releases the hand-over and the keyboard first, then closes the window on a later turn of the
 * main executor. Since the hooks hold the window's panel as a raw pointer, the hand-over must go
 * before the window.
 */
#include "app/dictation/panel/views/WindowTakePanel.h"

#include "app/dictation/take/PanelGeometry.h"
#include "app/dictation/take/views/FloatingPanelWindow.h"
#include "app/dictation/take/views/PanelContentContainerView.h"
#include "app/dictation/take/views/TransparentPanel.h"

namespace orv {
namespace {

// A control's action: the take's operation when the take still exists.
template <class... Args, class F>
std::function<void(Args...)> onTake(std::weak_ptr<FloatingPanelController> take, F f) {
  // The locked pointer keeps the controller alive until the operation returns, even if the
  // operation drops the last other owner.
  return [take, f](Args... args) {
    if (auto self = take.lock())
      f(*self, args...);
  };
}

} // namespace

// The argument has been moved from by the time the pill is made, so the factory is read from env_,
// which must stay declared before pill_.
WindowTakePanel::WindowTakePanel(Environment environment)
    : env_(std::move(environment)), pill_(env_.makePill ? env_.makePill() : nullptr) {}

WindowTakePanel::~WindowTakePanel() {
  // A set watch implies a set model_, and that model must still exist here.
  if (modelWatch_)
    model_->changed.disconnect(*modelWatch_);
  handOver_.reset();
  if (window_)
    window_->panel->setAcceptsKeyboard(false);
}

PanelCallbacks WindowTakePanel::callbacksFor(std::weak_ptr<FloatingPanelController> take) {
  using C = FloatingPanelController;
  PanelCallbacks c;
  c.onStop = onTake(take, [](C& t) { t.stopRecording(false); });
  c.onConfirm = onTake(take, [](C& t) { t.confirm(); });
  c.onCancel = onTake(take, [](C& t) { t.cancelTake(); });
  c.onUndoCancel = onTake(take, [](C& t) { t.undoCancel(); });
  c.onRetry = onTake(take, [](C& t) { t.retryFailed(); });
  c.onDiscardFailed = onTake(take, [](C& t) { t.discardFailed(); });
  // The argument type is spelled out because onTake cannot deduce it from the lambda.
  c.onChooseStyle = onTake<PocketType>(take, [](C& t, PocketType p) { t.chooseStyle(p); });
  c.onApplyDraft = onTake(take, [](C& t) { t.applyDraft(); });
  c.onDiscardDraft = onTake(take, [](C& t) { t.keepRaw(); });
  c.onExpandAction =
      onTake<const MeetingAction&>(take, [](C& t, const MeetingAction& a) { t.expandAction(a); });
  c.onConfirmAction = onTake(take, [](C& t) { t.confirmAction(); });
  c.onSkipAction = onTake(take, [](C& t) { t.skipAction(); });
  // The window keeps its clickable area in step with the card itself (onExpansionChanged).
  return c;
}

void WindowTakePanel::bind(std::weak_ptr<FloatingPanelController> take) {
  callbacks_ = callbacksFor(std::move(take));
}

void WindowTakePanel::show(FloatingPanelViewModel& model) {
  close(); // a take shown again gets a new window of its new size
  model_ = &model;
  window_ =
      std::make_unique<FloatingPanelWindow>(model, callbacks_, env_.sources, env_.clock, env_.main);
  // Whatever the take shows next (an error card, a review) changes the clickable area.
  modelWatch_ = model.changed.connect([this] {
    if (window_)
      window_->updateInteractiveRect(model_->isExpanded);
  });
  TransparentPanel* panel = window_->panel;
  // Assigned before begin runs, because anchor() and the pill's notch-lost callback find the
  // hand-over through this member.
  handOver_ = std::make_unique<PanelHandOver>(
      env_.screens, model,
      PanelHandOver::Hooks{[this](const Screen& screen) { return showPill(screen); },
                           [this](bool animated) {
                             if (pill_)
                               pill_->hide(animated);
                           },
                           [panel](const ScreenRect& frame) { panel->setScreenFrame(frame); },
                           [panel](bool ignores) { panel->setIgnoresMouse(ignores); },
                           [this] {
                             mapIfHidden();
                             window_->panel->fadeIn(env_.clock);
                           }});
  const ScreenRect size = PanelGeometry::panelSize(model.mode);
  handOver_->begin(size.width, size.height, env_.settings.string("dictationPlacement"));
  mapIfHidden(); // also while the pill would show the take: a grab needs a viewable window
}

bool WindowTakePanel::showPill(const Screen& screen) {
  if (!pill_ || !model_)
    return false;
  // The controls are read when pressed, so a later bind reaches them too.
  PanelCallbacks controls;
  controls.onCancel = [this] { call(callbacks_.onCancel); };
  controls.onUndoCancel = [this] { call(callbacks_.onUndoCancel); };
  controls.onDiscardDraft = [this] { call(callbacks_.onDiscardDraft); };
  controls.onApplyDraft = [this] { call(callbacks_.onApplyDraft); };
  controls.onChooseStyle = [this](PocketType style) {
    if (callbacks_.onChooseStyle)
      callbacks_.onChooseStyle(style);
  };
  // The token expires with this object, so a late call from the pill touches no member; the second
  // check covers a panel that has closed but still exists.
  std::weak_ptr<int> alive = life_;
  return pill_->show(screen, *model_, controls, [this, alive] {
    if (!alive.expired() && handOver_)
      handOver_->notchLost();
  });
}

void WindowTakePanel::call(const std::function<void()>& control) {
  if (control)
    control();
}

void WindowTakePanel::mapIfHidden() {
  if (window_ && !window_->panel->isVisible())
    window_->panel->showWithoutActivating();
}

bool WindowTakePanel::isVisible() const {
  return window_ && window_->panel->isVisible();
}

std::optional<PanelAnchor> WindowTakePanel::anchor() const {
  return handOver_ ? handOver_->anchor() : std::nullopt;
}

bool WindowTakePanel::hasAnchor() const {
  return anchor().has_value();
}

void WindowTakePanel::reframeStandard() {
  const auto at = anchor();
  if (!window_ || !at)
    return;
  // The window takes the anchor's latch frame first, since the container is then sized from the
  // panel's new rectangle.
  window_->panel->setScreenFrame(PanelGeometry::latchFrame(*at));
  window_->container->setGeometry(window_->panel->rect());
  window_->updateInteractiveRect(false);
  window_->panel->update();
}

bool WindowTakePanel::usesNotch() const {
  return handOver_ && handOver_->usesNotch();
}

bool WindowTakePanel::takeKeyboard(std::function<bool(uint16_t keyCode)> onKeyDown) {
  if (!window_)
    return false;
  // Set before the grab so that the first grabbed key already finds its handler, and taken back if
  // the grab fails.
  window_->panel->onKeyDown = std::move(onKeyDown);
  if (window_->panel->setAcceptsKeyboard(true))
    return true;
  window_->panel->onKeyDown = nullptr;
  return false;
}

void WindowTakePanel::releaseKeyboard() {
  if (!window_)
    return;
  window_->panel->onKeyDown = nullptr;
  window_->panel->setAcceptsKeyboard(false);
}

void WindowTakePanel::fadeOut(std::function<void()> closed) {
  if (handOver_)
    handOver_->release(true);
  // With no window there is nothing to fade, so the caller hears at once.
  if (!window_)
    return closed();
  releaseKeyboard();
  std::weak_ptr<int> alive = life_;
  // Only compared, never dereferenced: if the take is shown again during the fade, window_ holds
  // another window and the posted close leaves it alone.
  FloatingPanelWindow* faded = window_.get();
  window_->panel->fadeOut(env_.clock, [this, alive, faded, closed = std::move(closed)] {
    // Closed on the next turn: the fade's own timer is still running this callback.
    env_.main.post([this, alive, faded] {
      if (!alive.expired() && window_.get() == faded)
        close();
    });
    closed();
  });
}

void WindowTakePanel::close() {
  if (modelWatch_ && model_)
    model_->changed.disconnect(*modelWatch_);
  // Forgetting the connection lets close run twice, or before the destructor, without touching the
  // model again.
  modelWatch_.reset();
  handOver_.reset();
  if (!window_)
    return;
  window_->panel->setAcceptsKeyboard(false);
  window_->panel->hide();
  window_.reset();
}

} // namespace orv
