/*
 * Runs one take's pill from show to fade. Showing replaces any earlier panel, installs the
 * content, then connects the model, display and hover sources; these feed the presence switches
 * and the clickable rectangle, which are kept in step. Hiding detaches the panel from the model
 * before an optional fade, so the model need not outlive the animation. Work queued on the main
 * executor tests a life token, since it may run after the controller is destroyed.
 */
#include "app/notch/NotchPillController.h"

#include "app/dictation/take/DestinationBadge.h"
#include "app/dictation/take/NotchGeometry.h"
#include "app/notch/NotchTakePhase.h"

#include <algorithm>

namespace orv {
namespace {

// Shared by all controllers. hide clears it only after finding a panel of its own, so a controller
// that shows nothing leaves the flag alone.
bool pillVisible = false;
constexpr double hoverInterval = 1.0 / 30;
constexpr double hoverGrace = 0.09;
constexpr double closeDelay = 0.23;

} // namespace

NotchPillController::NotchPillController(Environment environment) : env_(std::move(environment)) {}

NotchPillController::~NotchPillController() {
  // Dropping the token first turns every queued weakly task into a no-op. closingPanel_ must be
  // empty before hide runs, or hide would close the fading panel at once.
  life_.reset();
  // A fading panel finishes its fade: its close task holds it, not us.
  closeTask_.reset();
  closingPanel_.reset();
  hide(false);
}

template <class F> std::function<void()> NotchPillController::weakly(F f) {
  // The weak pointer is tested when the task runs, not when it is queued, so f may capture this.
  std::weak_ptr<int> alive = life_;
  return [alive, f = std::move(f)]() mutable {
    if (!alive.expired())
      f();
  };
}

bool NotchPillController::isVisible() {
  return pillVisible;
}

void NotchPillController::setVisible(bool visible, NotificationCenter& notifications) {
  if (pillVisible == visible)
    return;
  // Stored before posting, so an observer that asks isVisible gets the new value.
  pillVisible = visible;
  notifications.post(visibilityChangedNotification);
}

std::optional<ScreenRect> NotchPillController::screenNotchRect(const Screen& screen) {
  return NotchGeometry::notchRect(screen);
}

std::optional<uint32_t> NotchPillController::screenDisplayID(const Screen& screen) {
  return screen.displayID;
}

ScreenRect NotchPillController::panelFrame(const ScreenRect& notch) {
  return NotchGeometry::panelFrame(notch);
}

bool NotchPillController::show(const Screen& screen, FloatingPanelViewModel& model) {
  // Runs before the notch test, so a failed show also removes the earlier pill.
  hide(false);
  const auto notch = screenNotchRect(screen);
  if (!notch)
    return false;
  displayID_ = screenDisplayID(screen);
  notchRect_ = *notch;
  presence_ = std::make_shared<NotchPillPresence>();
  model_ = &model;
  panel_ = env_.makePanel(panelFrame(*notch));
  installContent();

  // Remembered so that a notification repeating the same destination schedules no update.
  lastDestination_ = model.destination.get();
  destinationObserver_ =
      model.destination.changed.connect([this](const std::optional<DestinationBadge::Model>& d) {
        if (d == lastDestination_)
          return;
        lastDestination_ = d;
        scheduleInteractiveRectUpdate();
      });
  phaseObserver_ = model.objectWillChange.connect([this] {
    // Acted on once the change has landed, on a later turn of the main queue.
    if (changePending_)
      return;
    // Several changes in one turn share a single queued update. The flag is cleared before
    // modelDidChange, so a change made during it queues another.
    changePending_ = true;
    env_.main.post(weakly([this] {
      changePending_ = false;
      if (panel_)
        modelDidChange();
    }));
  });

  panel_->orderFront();
  setVisible(true, env_.notifications);
  observeScreenChanges();
  startHoverTimer();
  // Presented is switched on a turn later, after the content was installed with it off. Panel and
  // presence are captured so the task acts on this show only.
  env_.main.post(
      weakly([this, panel = panel_, presence = presence_] { markPresented(panel, presence); }));
  return true;
}

void NotchPillController::markPresented(const std::shared_ptr<Panel>& panel,
                                        const std::shared_ptr<NotchPillPresence>& presence) {
  // A hide or a newer show in between has replaced panel_, and the old presence then stays
  // unpresented.
  if (panel_ == panel)
    presence->setPresented(true);
}

void NotchPillController::installContent() {
  if (!panel_ || !model_)
    return;
  // Content holds copies of the callbacks, so one assigned later reaches the panel only at the
  // next install.
  panel_->installContent(Content{*model_, presence_, notchRect_.width, notchRect_.height, onCancel,
                                 onUndo, onKeepRaw, onUseThis, onChooseStyle});
  updateInteractiveRect();
}

void NotchPillController::hide(bool animated) {
  stopObservingScreenChanges();
  stopHoverTimer();
  // An earlier fade is cut short here, even when no panel is showing now.
  if (closeTask_) {
    closeTask_->cancel();
    closeTask_.reset();
  }
  if (closingPanel_) {
    closingPanel_->close();
    closingPanel_.reset();
  }
  if (!panel_)
    return;
  // The member is emptied before observers are notified, so a nested hide finds no panel and
  // returns.
  std::shared_ptr<Panel> panel = std::move(panel_);
  panel_.reset();
  panel->releaseModel();
  // Must come before model_ is cleared, because disconnecting goes through the model.
  stopObservingModel();
  model_ = nullptr;
  setVisible(false, env_.notifications);
  if (!animated) {
    panel->close();
    return;
  }
  presence_->setExpanded(false);
  presence_->setPresented(false);
  panel->setIgnoresMouse(true);
  closingPanel_ = panel;
  std::weak_ptr<int> alive = life_;
  // Not wrapped in weakly, which would skip the close once the controller is gone. The task owns
  // the panel and guards only the member access.
  closeTask_ = env_.main.postAfter(seconds(closeDelay), [this, alive, panel] {
    panel->close(); // also once we are gone: the panel no longer reads the take
    if (!alive.expired() && closingPanel_ == panel)
      closingPanel_.reset();
  });
}

void NotchPillController::stopObservingModel() {
  if (!model_)
    return;
  if (destinationObserver_)
    model_->destination.changed.disconnect(*destinationObserver_);
  if (phaseObserver_)
    model_->objectWillChange.disconnect(*phaseObserver_);
  destinationObserver_.reset();
  phaseObserver_.reset();
}

ScreenRect NotchPillController::interactiveRect(double w, double h) const {
  return interactiveRect(notchRect_, w, h, model_, presence_->isExpanded());
}

ScreenRect NotchPillController::interactiveRect(const ScreenRect& notch, double w, double h,
                                                const FloatingPanelViewModel* model,
                                                bool expanded) {
  const double nW = notch.width, nH = notch.height;
  const double band = std::max(396.0, nW + 192);
  // Centre line of the pill. A notch 185 wide gives a band of max(396, 377) = 396 and a centre of
  // 68 + 198 = 266.
  const double cx = 68 + band / 2;
  if (model) {
    const NotchTakePhase phase(*model);
    // A card takes precedence over the expanded state. Its y is h minus its height because the
    // coordinates are bottom-up and the card hangs from the top.
    if (phase.kind == NotchTakePhase::Kind::style)
      return {cx - 190, h - 108, 380, 108};
    if (phase.kind == NotchTakePhase::Kind::draft)
      return {cx - 190, h - 156, 380, 156};
  }
  if (expanded) {
    // With a 185 x 32 notch and w = 464, right is 464 - 9.5 = 454.5, and the area is 445 wide from
    // x = 9.5 and 112 high.
    const double right = w - (band - (nW + 192)) / 2;
    return {right - (nW + 260), h - (nH + 80), nW + 260, nH + 80};
  }
  // The badge widens the area to the left only; the right edge stays at cx + (nW + 144) / 2.
  const double b = DestinationBadge::reservedWidth(model ? model->destination.get() : std::nullopt);
  return {cx - (nW + 144) / 2 - b, h - nH, nW + 144 + b, nH};
}

void NotchPillController::updateInteractiveRect() {
  if (!panel_)
    return;
  const ScreenRect frame = panel_->frame();
  interactiveRect_ = interactiveRect(frame.width, frame.height);
  panel_->setInteractiveRect(interactiveRect_);
}

void NotchPillController::scheduleInteractiveRectUpdate() {
  env_.main.post(weakly([this] { updateInteractiveRect(); }));
}

void NotchPillController::modelDidChange() {
  // Collapsed before the update below, since the rectangle depends on the expanded switch.
  if (presence_->isExpanded() && isShowingCardOrDone())
    presence_->setExpanded(false);
  updateInteractiveRect();
}

bool NotchPillController::isShowingCardOrDone() const {
  if (!model_)
    return false;
  switch (NotchTakePhase(*model_).kind) {
  case NotchTakePhase::Kind::draft:
  case NotchTakePhase::Kind::writing:
  case NotchTakePhase::Kind::style:
    return true;
  case NotchTakePhase::Kind::none:
    break;
  }
  return model_->state == FloatingPanelState::done;
}

void NotchPillController::setExpanded(bool expanded) {
  presence_->setExpanded(expanded);
  updateInteractiveRect();
}

void NotchPillController::startHoverTimer() {
  stopHoverTimer();
  // Each series gets its own handle, which the ticks carry along, so a tick still queued from a
  // stopped series ends itself without touching the new one.
  hoverTimer_ = Cancellable();
  armHoverTick(*hoverTimer_);
}

void NotchPillController::armHoverTick(const Cancellable& timer) {
  // One tick at a time, re-armed after each, so the one handle stops the series.
  env_.main.postAfter(seconds(hoverInterval), weakly([this, timer] {
                        if (timer.isCancelled())
                          return;
                        hoverTick();
                        armHoverTick(timer);
                      }));
}

void NotchPillController::stopHoverTimer() {
  if (hoverTimer_)
    hoverTimer_->cancel();
  hoverTimer_.reset();
}

void NotchPillController::hoverTick() {
  if (!panel_ || !model_)
    return;
  const FloatingPanelState state = model_->state;
  const bool allowed =
      presence_->isPresented() && !isShowingCardOrDone() &&
      (state == FloatingPanelState::recording || state == FloatingPanelState::processing);
  const ScreenRect frame = panel_->frame();
  // Uses the current expansion, so once open the larger area keeps the pill open and the pointer
  // must leave that area to close it.
  ScreenRect area = interactiveRect(frame.width, frame.height);
  area.x += frame.x;
  area.y += frame.y;
  const TimePoint now = env_.clock.now();
  if (allowed && area.contains(env_.screens.pointerLocation())) {
    lastPointerInside_ = now;
    if (!presence_->isExpanded())
      setExpanded(true);
    return;
  }
  if (!presence_->isExpanded())
    return;
  // A disallowed state collapses at once. Otherwise the pointer may be outside for 0.09 s: at 30
  // ticks a second, about two ticks outside are tolerated and the third collapses it.
  if (!allowed || !lastPointerInside_ || toSeconds(now - *lastPointerInside_) > hoverGrace)
    setExpanded(false);
}

void NotchPillController::observeScreenChanges() {
  stopObservingScreenChanges();
  screenObserver_ = env_.screens.changed.connect(weakly([this] { screenParametersChanged(); }));
}

void NotchPillController::stopObservingScreenChanges() {
  if (screenObserver_)
    env_.screens.changed.disconnect(*screenObserver_);
  screenObserver_.reset();
}

void NotchPillController::screenParametersChanged() {
  if (!panel_)
    return;
  std::optional<ScreenRect> notch;
  // The display is looked up again by its ID, as its notch may have moved or gone.
  for (const Screen& screen : env_.screens.screens())
    if (screenDisplayID(screen) == displayID_) {
      notch = screenNotchRect(screen);
      break;
    }
  if (notch) {
    // An unchanged notch returns early, because reinstalling would discard the view's state.
    if (*notch == notchRect_)
      return;
    // Set before installContent, which passes this size to the view and recomputes the clickable
    // area from it.
    notchRect_ = *notch;
    panel_->setFrame(panelFrame(*notch));
    installContent();
    return;
  }
  // Hidden before the callback, so the owner finds no pill and can show one elsewhere.
  hide(false);
  if (onNotchLost)
    onNotchLost();
}

} // namespace orv
