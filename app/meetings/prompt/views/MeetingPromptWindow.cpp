/*
 * Puts the prompt's root view inside a container and hosting view and drives them as one
 * override-redirect window. The notch view reports the area it drew, which becomes the window's
 * drawn region, while the container holds the rectangle that takes the pointer. A press seen by
 * the application-wide event filter leads to makeKey, which records the previous focus owner;
 * orderOut uses that record to hand the focus back.
 */
#include "app/meetings/prompt/views/MeetingPromptWindow.h"

#include "app/dictation/take/TimingCurve.h"
#include "app/meetings/prompt/views/MeetingNotchView.h"
#include "app/meetings/prompt/views/MeetingPanelContainer.h"
#include "app/meetings/prompt/views/MeetingPromptRoot.h"
#include "app/notch/views/NotchMomentHostingView.h"
#include "platform/overlay/FocusedWindow.h"

#include <QApplication>
#include <QMouseEvent>

namespace orv {

MeetingPromptWindow::MeetingPromptWindow(MeetingPromptModel& model,
                                         MeetingPromptPanel::RootCallbacks callbacks, Clock& clock)
    : clock_(clock), container_(new MeetingPanelContainer(this)),
      root_(new MeetingPromptRoot(model, std::move(callbacks), clock)),
      hosting_(new NotchMomentHostingView(root_, container_)) {
  setWindowTitle("Orvindle meeting recording");
  // It may take the focus, but only when it asks for it (override-redirect: no window manager
  // hands it over).
  setWindowFlag(Qt::WindowDoesNotAcceptFocus, false);
  setAttribute(Qt::WA_X11DoNotAcceptFocus, false);
  QPalette dark = palette();
  dark.setColor(QPalette::Window, Qt::black);
  dark.setColor(QPalette::WindowText, Qt::white);
  setPalette(dark);
  root_->notch()->onDrawnAreaChanged = [this](const QRegion& area) { setDrawnRegion(area); };
  setScreenFrame({0, 0, MeetingPromptPanel::windowWidth, 216});
  container_->setGeometry(rect());
  hosting_->setGeometry(container_->rect());
  // Presses are delivered to child widgets such as the card's buttons, so the filter sits on the
  // application and picks out this window's own.
  qApp->installEventFilter(this);
}

MeetingPromptWindow::~MeetingPromptWindow() {
  qApp->removeEventFilter(this);
}

MeetingPromptPanel::WindowFactory MeetingPromptWindow::factory(Clock& clock) {
  // The factory keeps only a reference to the clock, which must outlive both the factory and the
  // windows it makes.
  return [&clock](MeetingPromptModel& model, MeetingPromptPanel::RootCallbacks callbacks) {
    return std::make_unique<MeetingPromptWindow>(model, std::move(callbacks), clock);
  };
}

void MeetingPromptWindow::setFrame(const ScreenRect& frame) {
  // Read before the resize and put back after it, so a new frame leaves the pointer area as it was
  // last set.
  const ScreenRect interactive = interactiveRect();
  setScreenFrame(frame);
  container_->setGeometry(rect());
  hosting_->setGeometry(container_->rect());
  container_->setInteractiveRect(interactive);
  raise();
}

void MeetingPromptWindow::setInteractiveRect(const ScreenRect& rect) {
  container_->setInteractiveRect(rect);
}

ScreenRect MeetingPromptWindow::interactiveRect() const {
  return container_->interactiveRect();
}

void MeetingPromptWindow::setAlpha(double alpha, bool animated) {
  if (animated)
    fade(clock_, alpha, TimingCurve::easeOut(0.15), nullptr);
  else
    TransparentPanel::setAlpha(alpha);
}

void MeetingPromptWindow::setIgnoresMouse(bool ignores) {
  ignoresMouse_ = ignores;
  TransparentPanel::setIgnoresMouse(ignores);
}

void MeetingPromptWindow::orderFront(bool key) {
  showWithoutActivating();
  raise();
  if (key)
    makeKey();
}

void MeetingPromptWindow::makeKey() {
  const uint64_t self = uint64_t(winId());
  const uint64_t current = FocusedWindow::current();
  if (current == self)
    return;
  // The early return above keeps this window's own id out of here; otherwise a second click would
  // make it the one to hand back to.
  focusBefore_ = current;
  activateWindow();
  FocusedWindow::set(self);
  root_->setFocus(Qt::OtherFocusReason);
}

void MeetingPromptWindow::orderOut() {
  // Asked before hide(), while the window can still hold the focus. If the user has since moved to
  // another window, nothing is handed back.
  const bool hadFocus = focusBefore_ != 0 && FocusedWindow::current() == uint64_t(winId());
  hide();
  if (hadFocus)
    FocusedWindow::set(focusBefore_);
  focusBefore_ = 0;
}

bool MeetingPromptWindow::eventFilter(QObject* watched, QEvent* event) {
  // A press anywhere on the prompt gives it the keyboard, after the press has acted.
  if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this)
    makeKey();
  return false;
}

} // namespace orv
