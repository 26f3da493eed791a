/*
 * Carries out the controller's panel calls on the notch panel and the widgets nested in it, and
 * sends key presses back. A press passes from the application's event filter through keyDown() to
 * the installed handler, whose result decides whether Qt delivers it any further.
 */
#include "app/styles/views/FirstUseStyleWindow.h"

#include "app/notch/views/NotchMomentContainer.h"
#include "app/notch/views/NotchMomentHostingView.h"
#include "app/notch/views/NotchMomentPanel.h"
#include "app/styles/views/FirstUseStyleView.h"

#include <QApplication>
#include <QKeyEvent>

namespace orv {

namespace {

constexpr quint32 capsLockMask = 1 << 1; // X's LockMask

} // namespace

FirstUseStyleWindow::FirstUseStyleWindow(FirstUseStyleController& controller)
    : panel_(new NotchMomentPanel), container_(new NotchMomentContainer(panel_)),
      view_(new FirstUseStyleView(controller.model())),
      hosting_(new NotchMomentHostingView(view_, container_)) {
  panel_->setWindowTitle("Orvindle style question");
  // The panel needs its frame first, since the container copies the panel's rectangle and the
  // hosting view the container's. setFrame() keeps the same order.
  panel_->setScreenFrame(
      {0, 0, FirstUseStyleController::panelWidth, FirstUseStyleController::panelHeight + 32});
  container_->setGeometry(panel_->rect());
  hosting_->setGeometry(container_->rect());
}

FirstUseStyleWindow::~FirstUseStyleWindow() {
  removeKeyMonitor();
  delete panel_;
}

FirstUseStyleController::PanelFactory FirstUseStyleWindow::factory() {
  return [](FirstUseStyleController& controller) {
    // The window has no QObject parent, so the shared pointer is its sole owner; giving it a
    // parent would lead to a second delete.
    return std::make_shared<FirstUseStyleWindow>(controller);
  };
}

std::optional<FirstUseStyleController::KeyDown>
FirstUseStyleWindow::keyDown(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeModifiers) {
  using C = FirstUseStyleController;
  // Masking drops the keypad flag that Qt adds to keypad keys, so Ctrl with the keypad's Enter
  // still counts as Ctrl alone.
  const auto held =
      modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
  // Qt's modifiers do not report Caps Lock, so it is taken from the native state.
  const bool onlyCommand = held == Qt::ControlModifier && !(nativeModifiers & capsLockMask);
  switch (qtKey) {
  case Qt::Key_V:
    return C::KeyDown{C::keyV, onlyCommand};
  case Qt::Key_Return:
    return C::KeyDown{C::keyReturn, onlyCommand};
  case Qt::Key_Enter: // the keypad's
    return C::KeyDown{C::keyEnter, onlyCommand};
  case Qt::Key_Escape:
    return C::KeyDown{C::keyEscape, onlyCommand};
  default:
    return std::nullopt;
  }
}

void FirstUseStyleWindow::setFrame(const ScreenRect& frame) {
  panel_->setScreenFrame(frame);
  container_->setGeometry(panel_->rect());
  hosting_->setGeometry(container_->rect());
}

void FirstUseStyleWindow::setCardSize(FirstUseStyleModel::Size size) {
  container_->setCardSize({size.width, size.height});
}

void FirstUseStyleWindow::setAllowsKey(bool allows) {
  panel_->setAllowsKey(allows);
}

bool FirstUseStyleWindow::isVisible() const {
  return panel_->isVisible();
}

void FirstUseStyleWindow::makeKeyAndOrderFront() {
  panel_->orderFront(true);
  // The model may have changed while the panel was hidden, so the card is reread and its content
  // put at rest.
  view_->refresh();
}

void FirstUseStyleWindow::orderOut() {
  panel_->orderOut();
}

void FirstUseStyleWindow::installKeyMonitor(
    std::function<bool(const FirstUseStyleController::KeyDown&)> handler) {
  // Drops an earlier handler first, so one at most is active.
  removeKeyMonitor();
  keyHandler_ = std::move(handler);
  // Key presses go to the focused widget inside the panel: the application's filter sees them
  // first, and this one keeps to the panel's own.
  qApp->installEventFilter(this);
}

void FirstUseStyleWindow::removeKeyMonitor() {
  // keyHandler_ doubles as the mark that a monitor is installed, which makes repeated calls
  // harmless, the destructor's included.
  if (!keyHandler_)
    return;
  keyHandler_ = nullptr;
  if (qApp)
    qApp->removeEventFilter(this);
}

bool FirstUseStyleWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !keyHandler_)
    return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // An application filter sees the events of every object, so presses for other windows pass
  // through untouched.
  if (!widget || widget->window() != panel_)
    return false;
  auto* press = static_cast<QKeyEvent*>(event);
  const auto key = keyDown(press->key(), press->modifiers(), press->nativeModifiers());
  if (!key)
    return false;
  // Clearing keyHandler_ during the call would destroy the function while it runs; the copy keeps
  // it alive until it returns.
  auto handler = keyHandler_; // the handler may remove the monitor
  // True stops the press here, false lets the focused widget have it.
  return handler(*key);
}

} // namespace orv
